#pragma once
// The servers the RSS News tab talks to in its tests: a real lagoonia-rssdir over a small
// directory file of the test's own, and a feed server on 127.0.0.1 that answers every path
// with the document the test set for it (and records what it received).
#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "feeds/LocalHttpServer.h"
#include "services/RssdirProcess.h"

namespace dialog_test {

// Two categories: one with two feeds, one with a single feed.
inline constexpr const char* kTestDirectory =
    "category\t7\tWorld News\n"
    "feed\tFirst Feed\thttp://127.0.0.1:9/first.xml\n"
    "feed\tSecond Feed\thttp://127.0.0.1:9/second.xml\n"
    "category\t15\tTechnology\n"
    "feed\tOnly Feed\thttp://127.0.0.1:9/only.xml\n";

class DirectoryService {
 public:
  DirectoryService() {
    std::ofstream(folder_.Path() / "feeds.tsv") << kTestDirectory;
    process_ = std::make_unique<rssdir_test::RssdirProcess>(
        std::vector<std::string>{"--data", (folder_.Path() / "feeds.tsv").string()});
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(process_->Port()); }
  // How many requests of `target` the service has logged, once its log has settled: it logs
  // after answering, from its worker threads.
  std::size_t Count(const std::string& target) const {
    std::size_t count = Logged(target);
    for (int quiet = 0; quiet < 10; ++quiet) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      const std::size_t now = Logged(target);
      if (now != count) quiet = 0;
      count = now;
    }
    return count;
  }

 private:
  std::size_t Logged(const std::string& target) const {
    const std::string log = process_->ErrorOutput();
    std::size_t count = 0;
    for (std::size_t at = log.find(" " + target + " "); at != std::string::npos;
         at = log.find(" " + target + " ", at + 1)) {
      ++count;
    }
    return count;
  }

  rssdir_test::TempFolder folder_;
  std::unique_ptr<rssdir_test::RssdirProcess> process_;
};

// Answers each path with the body set for it (404 for others); a path set with its query
// answers that query only, before the path alone does. A path set to stall holds its answer
// until the server stops.
class DocumentServer {
 public:
  DocumentServer()
      : server_([this](httplib::Server& server, testing_support::LocalHttpServer& self) {
          server.Get(".*", [this, &self](const httplib::Request& request, httplib::Response& response) {
            std::string body;
            bool stall = false;
            {
              std::lock_guard lock(mutex_);
              auto found = documents_.find(request.target);
              if (found == documents_.end()) found = documents_.find(request.path);
              if (found == documents_.end()) {
                response.status = 404;
                return;
              }
              body = found->second;
              stall = stalled_.count(found->first) != 0;
            }
            if (stall) self.WaitUnlessStopping(std::chrono::seconds(60));
            response.set_content(body, "text/xml");
          });
        }) {}

  void Set(const std::string& path, const std::string& body, bool stall = false) {
    std::lock_guard lock(mutex_);
    documents_[path] = body;
    if (stall) stalled_[path] = true;
  }
  std::string Url(const std::string& path) const { return server_.Url(path); }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.Port()); }
  std::size_t Count(const std::string& target) const {
    const auto requests = server_.Requests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const auto& request) {
      return request.target == target;
    }));
  }
  std::vector<testing_support::ReceivedRequest> Requests() const { return server_.Requests(); }

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> documents_;
  std::map<std::string, bool> stalled_;
  testing_support::LocalHttpServer server_;
};

}  // namespace dialog_test
