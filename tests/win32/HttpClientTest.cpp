// The HTTP client over WinHTTP against a real server on 127.0.0.1: bodies and statuses,
// redirects and their limit, compressed bodies, the size cap, time-outs, the proxy of the
// settings, and ending a request from the caller's message handling.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>

#include "LoopbackServer.h"
#include "platform/TNMHTTP.h"

namespace {

using platform::ESockAborted;
using platform::ESockError;
using platform::TNMHTTP;
using win32_test::Answer;
using win32_test::LoopbackServer;

// gzip of "<rss>compressed feed</rss>".
const unsigned char kGzipFeed[] = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xb3, 0x29, 0x2a,
                                   0x2e, 0xb6, 0x4b, 0xce, 0xcf, 0x2d, 0x28, 0x4a, 0x2d, 0x2e, 0x4e, 0x4d, 0x51,
                                   0x48, 0x4b, 0x4d, 0x4d, 0xb1, 0xd1, 0x07, 0x09, 0x02, 0x00, 0xc6, 0x0b, 0x55,
                                   0x0e, 0x1a, 0x00, 0x00, 0x00};

// The path of a request line ("GET /a HTTP/1.1" gives "/a").
std::string PathOf(const std::string& line) {
  const std::size_t start = line.find(' ') + 1;
  return line.substr(start, line.find(' ', start) - start);
}

// Whether the request asks for gzip (header names in any letter case).
bool AcceptsGzip(std::string headers) {
  for (char& c : headers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t field = headers.find("accept-encoding:");
  return field != std::string::npos && headers.find("gzip", field) < headers.find("\r\n", field);
}

Answer Route(const std::string& line, const std::string& headers) {
  const std::string path = PathOf(line);
  if (path == "/feed") return {200, {{"Content-Type", "application/rss+xml; charset=utf-8"}}, "<rss>feed</rss>"};
  if (path == "/missing") return {404, {{"Content-Type", "text/html"}}, "no such page"};
  if (path.rfind("/hop/", 0) == 0) {
    const int left = std::stoi(path.substr(5));
    if (left == 0) return {200, {}, "arrived"};
    return {302, {{"Location", "/hop/" + std::to_string(left - 1)}}, ""};
  }
  // As servers do: compressed only for a client that asks for it, which one that cannot undo
  // the compression does not.
  if (path == "/gzip") {
    if (!AcceptsGzip(headers)) return {200, {}, "<rss>compressed feed</rss>"};
    return {200, {{"Content-Encoding", "gzip"}}, std::string(reinterpret_cast<const char*>(kGzipFeed), sizeof kGzipFeed)};
  }
  if (path == "/huge") return {200, {}, std::string(TNMHTTP::kMaxBody + 1, 'x')};
  if (path == "/silent") return {200, {}, "", true};
  return {404, {}, ""};
}

TEST(HttpClientTest, BodiesAndStatusesOfTheFinalAnswer) {
  LoopbackServer server(Route);
  struct Case {
    std::string path;
    int status;
    std::string body;
    std::string contentType;
  };
  for (const Case& c : {Case{"/feed", 200, "<rss>feed</rss>", "application/rss+xml; charset=utf-8"},
                        Case{"/missing", 404, "no such page", "text/html"},
                        Case{"/hop/3", 200, "arrived", ""},
                        Case{"/gzip", 200, "<rss>compressed feed</rss>", ""}}) {
    SCOPED_TRACE(c.path);
    TNMHTTP http;
    http.TimeOut = 5000;
    http.Get(server.Url(c.path));
    EXPECT_EQ(http.StatusCode, c.status);
    EXPECT_EQ(http.Body, c.body);
    if (!c.contentType.empty()) {
      EXPECT_EQ(http.ContentType, c.contentType);
    }
  }
}

TEST(HttpClientTest, AddressWithoutSchemeIsHttp) {
  LoopbackServer server(Route);
  TNMHTTP http;
  http.TimeOut = 5000;
  http.Get("127.0.0.1:" + std::to_string(server.Port()) + "/feed");
  EXPECT_EQ(http.Body, "<rss>feed</rss>");
}

TEST(HttpClientTest, FailuresRaiseSockErrorAndLeaveNoBody) {
  LoopbackServer server(Route);
  for (const std::string& path : {std::string("/hop/11"), std::string("/huge"), std::string("/silent")}) {
    SCOPED_TRACE(path);
    TNMHTTP http;
    http.TimeOut = 1000;
    http.Body = "old";
    EXPECT_THROW(http.Get(server.Url(path)), ESockError);
    EXPECT_EQ(http.Body, "");
    EXPECT_EQ(http.StatusCode, 0);
  }
  TNMHTTP http;
  EXPECT_THROW(http.Get("ftp://127.0.0.1/feed"), ESockError);
}

TEST(HttpClientTest, SilentServerTimesOutAfterTimeOut) {
  LoopbackServer server(Route);
  TNMHTTP http;
  http.TimeOut = 700;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(http.Get(server.Url("/silent")), ESockError);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(600));
  EXPECT_LT(waited, std::chrono::milliseconds(700 * TNMHTTP::kWholeRequestTimeOuts));
}

TEST(HttpClientTest, RequestsGoThroughTheProxyOfTheSettings) {
  // The proxy is a server like any other; it sees the whole address in the request line.
  LoopbackServer proxy([](const std::string&, const std::string&) { return Answer{200, {}, "from the proxy"}; });
  TNMHTTP http;
  http.TimeOut = 5000;
  http.Proxy = "127.0.0.1";
  http.ProxyPort = proxy.Port();
  http.Get("http://feeds.example.invalid/news.rss");
  EXPECT_EQ(http.Body, "from the proxy");
  ASSERT_EQ(proxy.RequestLines().size(), 1u);
  // The whole address, the port written out or not.
  const std::string target = PathOf(proxy.RequestLines()[0]);
  EXPECT_TRUE(target == "http://feeds.example.invalid/news.rss" || target == "http://feeds.example.invalid:80/news.rss")
      << target;
}

TEST(HttpClientTest, MessagesAreHandledWhileWaitingAndAbortEndsTheRequest) {
  LoopbackServer server(Route);
  TNMHTTP http;
  http.TimeOut = 30000;
  int calls = 0;
  http.ProcessMessages = [&] {
    if (++calls == 5) http.Abort();
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(http.Get(server.Url("/silent")), ESockAborted);
  EXPECT_EQ(calls, 5);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // The client works again afterwards.
  http.ProcessMessages = nullptr;
  http.Get(server.Url("/feed"));
  EXPECT_EQ(http.Body, "<rss>feed</rss>");
}

TEST(HttpClientTest, ClientDestroyedWhileWaitingEndsTheRequest) {
  LoopbackServer server(Route);
  auto http = std::make_unique<TNMHTTP>();
  TNMHTTP* client = http.get();
  client->TimeOut = 30000;
  client->ProcessMessages = [&] { http.reset(); };
  EXPECT_THROW(client->Get(server.Url("/silent")), ESockAborted);
  EXPECT_EQ(http, nullptr);
}

}  // namespace
