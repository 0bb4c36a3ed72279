// The HTTP client against real servers on 127.0.0.1 and a real proxy (tinyproxy).
#include "platform/TNMHTTP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "LocalHttpServer.h"
#include "LocalProxy.h"
#include "LoopbackPorts.h"
#include "SelfSignedCertificate.h"

namespace platform {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
using testing_support::LocalHttpServer;
using testing_support::LocalProxy;

static_assert(std::is_base_of_v<std::runtime_error, ESockError>);
static_assert(std::is_base_of_v<ESockError, ESockAborted>);

constexpr std::size_t kMiB = 1024 * 1024;
const std::string kBinary("a\0b\xFF\x80\r\n<?xml", 12);

milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// A chunked body (no Content-Length) of `total` bytes of 'z'.
void ServeChunked(httplib::Response& response, std::size_t total) {
  response.set_chunked_content_provider(
      "text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
          sink.done();
          return true;
        }
        const std::string chunk(std::min<std::size_t>(64 * 1024, total - offset), 'z');
        return sink.write(chunk.data(), chunk.size());
      });
}

void Routes(httplib::Server& server, LocalHttpServer& self) {
  server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("Hello, lagoon", "text/plain");
  });
  server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
    response.set_content("not here", "text/html");
  });
  server.Get("/empty", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("", "text/plain");
  });
  server.Get("/binary", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(kBinary, "application/octet-stream");
  });
  server.Get("/big/limit", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(TNMHTTP::kMaxBody, 'y'), "text/plain");
  });
  server.Get("/big/limit-chunked", [](const httplib::Request&, httplib::Response& response) {
    ServeChunked(response, TNMHTTP::kMaxBody);
  });
  server.Get("/big/over-by-one", [](const httplib::Request&, httplib::Response& response) {
    ServeChunked(response, TNMHTTP::kMaxBody + 1);
  });
  server.Get("/big/20MiB", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(20 * kMiB, 'y'), "text/plain");
  });
  server.Get("/big/20MiB-chunked", [](const httplib::Request&, httplib::Response& response) {
    ServeChunked(response, 20 * kMiB);
  });
  // /redirect/N answers with a redirect to /redirect/N-1; /redirect/0 is the end.
  server.Get(R"(/redirect/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
    const int left = std::stoi(request.matches[1]);
    if (left == 0) {
      response.set_content("end of chain", "text/plain");
      return;
    }
    response.set_redirect("/redirect/" + std::to_string(left - 1), 302);
    response.set_content("moving on", "text/plain");
  });
  // Six parts, 400 ms apart: longer than a 1000 ms time-out in all, never silent for that long.
  // (Not a text type: httplib would compress text and hold the parts back until the end.)
  server.Get("/slow", [&self](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "application/octet-stream", [&self](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= 6) {
            sink.done();
            return true;
          }
          if (!self.WaitUnlessStopping(milliseconds(400))) return false;
          return sink.write("s", 1);
        });
  });
  // One byte every 100 ms, for ever.
  server.Get("/trickle", [&self](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "application/octet-stream", [&self](std::size_t, httplib::DataSink& sink) {
          return self.WaitUnlessStopping(milliseconds(100)) && sink.write("t", 1);
        });
  });
}

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() : server_(Routes) { client_.TimeOut = 5000; }

  std::string Url(const std::string& path) const { return server_.Url(path); }

  LocalHttpServer server_;
  TNMHTTP client_;
};

TEST_F(HttpClientTest, ReadsTheBodyWhateverTheStatus) {
  struct Case {
    const char* path;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"/hello", "Hello, lagoon"},
      {"/missing", "not here"},  // a 404 raises nothing
      {"/empty", ""},
      {"/binary", kBinary},
      {"/no-such-route", ""},  // httplib's own 404 without a body
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    client_.Body = "stale";
    ASSERT_NO_THROW(client_.Get(Url(c.path)));
    EXPECT_EQ(client_.Body, c.body);
  }
}

TEST_F(HttpClientTest, BodyLimit) {
  struct Case {
    const char* path;
    bool fits;
  };
  const std::vector<Case> cases = {
      {"/big/limit", true},
      {"/big/limit-chunked", true},
      {"/big/over-by-one", false},
      {"/big/20MiB", false},          // refused on its announced length
      {"/big/20MiB-chunked", false},  // refused while reading, at the limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.fits) {
      ASSERT_NO_THROW(client_.Get(Url(c.path)));
      EXPECT_EQ(client_.Body.size(), TNMHTTP::kMaxBody);
    } else {
      EXPECT_THROW(client_.Get(Url(c.path)), ESockError);
      EXPECT_TRUE(client_.Body.empty());
    }
    // A refused body leaves the client fit for the next request.
    client_.Disconnect();
    client_.Abort();
    ASSERT_NO_THROW(client_.Get(Url("/hello")));
    EXPECT_EQ(client_.Body, "Hello, lagoon");
  }
}

TEST_F(HttpClientTest, FollowsTenRedirectsButNotEleven) {
  ASSERT_NO_THROW(client_.Get(Url("/redirect/10")));
  EXPECT_EQ(client_.Body, "end of chain");  // the final body only
  EXPECT_EQ(server_.Requests().size(), 11u);

  EXPECT_THROW(client_.Get(Url("/redirect/11")), ESockError);
}

TEST_F(HttpClientTest, RefusedConnectionIsASocketError) {
  const testing_support::LoopbackSocket notListening;  // bound, so nobody else takes the port
  const std::string address = "http://127.0.0.1:" + std::to_string(notListening.Port()) + "/";
  try {
    client_.Get(address);
    FAIL() << "no exception";
  } catch (const ESockAborted&) {
    FAIL() << "reported as aborted";
  } catch (const ESockError& error) {
    EXPECT_NE(std::string(error.what()), "");
  }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
  EXPECT_THROW(client_.Get("file:///etc/hostname"), ESockError);
  EXPECT_THROW(client_.Get("ftp://127.0.0.1/"), ESockError);
}

// A server that answers slowly but steadily is not cut off by the time-out between data...
TEST_F(HttpClientTest, SlowButSteadyServerIsReadToTheEnd) {
  client_.TimeOut = 1000;
  const auto start = Clock::now();
  ASSERT_NO_THROW(client_.Get(Url("/slow")));
  EXPECT_EQ(client_.Body, "ssssss");
  EXPECT_GT(Since(start), milliseconds(client_.TimeOut));
}

// ... but one that never stops trickling ends with the bound of the whole request.
TEST_F(HttpClientTest, EndlessTrickleEndsAtTheWholeRequestBound) {
  client_.TimeOut = 250;
  const milliseconds bound = milliseconds(client_.TimeOut) * TNMHTTP::kWholeRequestTimeOuts;
  const auto start = Clock::now();
  try {
    client_.Get(Url("/trickle"));
    FAIL() << "no exception";
  } catch (const ESockAborted&) {
    FAIL() << "reported as aborted";
  } catch (const ESockError&) {
  }
  // Ended by the whole-request bound (give or take the clock's rounding), not by silence.
  EXPECT_GT(Since(start), bound - milliseconds(100));
  EXPECT_LT(Since(start), bound * 3);
}

// A server that accepts the connection and never answers.
class SilentServerTest : public ::testing::Test {
 protected:
  std::string Address() const {
    return "http://127.0.0.1:" + std::to_string(silent_.Port()) + "/forecastrss?p=20001&u=c";
  }

  testing_support::SilentServer silent_;
  TNMHTTP client_;
};

TEST_F(SilentServerTest, FailsAfterTheTimeOutWhileMessagesKeepFlowing) {
  client_.TimeOut = 1000;
  std::vector<Clock::time_point> calls;
  client_.ProcessMessages = [&calls] { calls.push_back(Clock::now()); };
  const auto start = Clock::now();
  try {
    client_.Get(Address());
    FAIL() << "no exception";
  } catch (const ESockAborted&) {
    FAIL() << "reported as aborted";
  } catch (const ESockError& error) {
    EXPECT_NE(std::string(error.what()).find("time-out"), std::string::npos) << error.what();
  }
  const milliseconds took = Since(start);
  EXPECT_GE(took, milliseconds(client_.TimeOut));
  // Well below the whole-request bound: the silence, not the total, ended it.
  EXPECT_LT(took, milliseconds(client_.TimeOut) * 3);

  // The caller's messages were handled all along: from the start of the wait to its end,
  // with no long gap.
  ASSERT_GE(calls.size(), 2u);
  milliseconds longestGap = std::chrono::duration_cast<milliseconds>(calls.front() - start);
  for (std::size_t i = 1; i < calls.size(); ++i) {
    longestGap = std::max(longestGap,
                          std::chrono::duration_cast<milliseconds>(calls[i] - calls[i - 1]));
  }
  EXPECT_LT(longestGap, milliseconds(250));
  EXPECT_GE(calls.size(), 20u);
}

// The user ends the run from the message handler: the request stops at once, and the client
// still works afterwards.
TEST_F(SilentServerTest, AbortFromTheMessageHandlerEndsTheRequestAtOnce) {
  client_.TimeOut = 30000;
  enum class Stop { kAbort, kDisconnect };
  for (const Stop stop : {Stop::kAbort, Stop::kDisconnect}) {
    SCOPED_TRACE(stop == Stop::kAbort ? "Abort" : "Disconnect");
    int calls = 0;
    client_.ProcessMessages = [&] {
      if (++calls == 5) stop == Stop::kAbort ? client_.Abort() : client_.Disconnect();
    };
    EXPECT_THROW(client_.Get(Address()), ESockAborted);
    EXPECT_EQ(calls, 5);  // not one more wait after the request was ended

    client_.ProcessMessages = nullptr;
    const LocalHttpServer server(Routes);
    ASSERT_NO_THROW(client_.Get(server.Url("/hello")));
    EXPECT_EQ(client_.Body, "Hello, lagoon");
  }
}

TEST_F(SilentServerTest, ClientDestroyedByTheMessageHandler) {
  std::optional<TNMHTTP> owned;
  owned.emplace();
  owned->TimeOut = 30000;
  int calls = 0;
  owned->ProcessMessages = [&] {
    if (++calls == 3) owned.reset();
  };
  EXPECT_THROW(owned->Get(Address()), ESockAborted);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(owned.has_value());
}

TEST_F(HttpClientTest, RequestFromInsideAWaitingRequestFailsAlone) {
  int calls = 0;
  bool innerFailed = false;
  client_.ProcessMessages = [&] {
    if (++calls != 3) return;
    try {
      client_.Get(Url("/hello"));
    } catch (const ESockAborted&) {
    } catch (const ESockError&) {
      innerFailed = true;
    }
  };
  ASSERT_NO_THROW(client_.Get(Url("/slow")));
  EXPECT_TRUE(innerFailed);
  EXPECT_EQ(client_.Body, "ssssss");
}

class ProxyTest : public HttpClientTest {
 protected:
  void UseProxy() {
    client_.Proxy = "127.0.0.1";
    client_.ProxyPort = proxy_.Port();
  }

  // The Via header of the last request the server received ("" when it had none).
  std::string LastVia() const {
    const std::vector<testing_support::ReceivedRequest> requests = server_.Requests();
    if (requests.empty()) return "<no request>";
    const auto via = requests.back().headers.find("Via");
    return via == requests.back().headers.end() ? "" : via->second;
  }

  LocalProxy proxy_;
};

TEST_F(ProxyTest, RequestsGoThroughTheProxyOnlyWhenOneIsSet) {
  ASSERT_NO_THROW(client_.Get(Url("/hello")));
  EXPECT_EQ(LastVia(), "");

  UseProxy();
  ASSERT_NO_THROW(client_.Get(Url("/hello")));
  EXPECT_EQ(client_.Body, "Hello, lagoon");
  EXPECT_NE(LastVia().find(LocalProxy::kViaName), std::string::npos) << LastVia();
  EXPECT_NE(proxy_.Log().find("GET " + Url("/hello")), std::string::npos) << proxy_.Log();

  // Redirects are followed through the proxy as well.
  ASSERT_NO_THROW(client_.Get(Url("/redirect/3")));
  EXPECT_EQ(client_.Body, "end of chain");
  EXPECT_NE(LastVia().find(LocalProxy::kViaName), std::string::npos);

  client_.Proxy.clear();
  ASSERT_NO_THROW(client_.Get(Url("/hello")));
  EXPECT_EQ(LastVia(), "");
}

// Only the client's own settings choose the proxy: the environment's proxy variables neither
// add one nor exempt a host from the one that is set.
TEST_F(ProxyTest, EnvironmentProxyVariablesAreIgnored) {
  const testing_support::LoopbackSocket deadProxy;
  const std::string dead = "http://127.0.0.1:" + std::to_string(deadProxy.Port());
  setenv("http_proxy", dead.c_str(), 1);
  setenv("HTTPS_PROXY", dead.c_str(), 1);
  setenv("ALL_PROXY", dead.c_str(), 1);
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  setenv("NO_PROXY", "127.0.0.1,localhost", 1);

  EXPECT_NO_THROW(client_.Get(Url("/hello")));
  EXPECT_EQ(LastVia(), "");

  UseProxy();
  EXPECT_NO_THROW(client_.Get(Url("/hello")));
  EXPECT_NE(LastVia().find(LocalProxy::kViaName), std::string::npos);

  for (const char* name : {"http_proxy", "HTTPS_PROXY", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
    unsetenv(name);
  }
}

// The feeds' own setting: through the proxy, a server that never answers costs the 5000 ms
// time-out and no more.
TEST_F(ProxyTest, SilentServerBehindTheProxyCostsTheTimeOut) {
  const testing_support::SilentServer silent;
  UseProxy();
  ASSERT_EQ(client_.TimeOut, 5000);
  const auto start = Clock::now();
  EXPECT_THROW(client_.Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/rss"),
               ESockError);
  EXPECT_GE(Since(start), milliseconds(5000));
  EXPECT_LT(Since(start), milliseconds(7500));
  EXPECT_NE(proxy_.Log().find("GET http://127.0.0.1:" + std::to_string(silent.Port())),
            std::string::npos);
}

TEST_F(ProxyTest, UnreachableProxyIsASocketError) {
  const testing_support::LoopbackSocket notListening;
  client_.Proxy = "127.0.0.1";
  client_.ProxyPort = notListening.Port();
  EXPECT_THROW(client_.Get(Url("/hello")), ESockError);
  EXPECT_TRUE(server_.Requests().empty());
}

// https is verified against the system's certificates, directly and through the proxy's
// CONNECT tunnel: a server with a certificate of its own making is refused either way.
TEST_F(ProxyTest, HttpsIsVerifiedDirectlyAndThroughATunnel) {
  const testing_support::SelfSignedCertificate certificate;
  const LocalHttpServer tlsServer(Routes, &certificate.Files());
  const std::string address = tlsServer.Url("/hello");
  ASSERT_EQ(address.rfind("https://", 0), 0u);

  for (const bool proxied : {false, true}) {
    SCOPED_TRACE(proxied ? "through the proxy" : "direct");
    if (proxied) UseProxy();
    try {
      client_.Get(address);
      FAIL() << "an unknown certificate was accepted";
    } catch (const ESockError& error) {
      EXPECT_NE(std::string(error.what()).find("certificate"), std::string::npos) << error.what();
    }
  }
  EXPECT_NE(proxy_.Log().find("CONNECT 127.0.0.1:" + std::to_string(tlsServer.Port())),
            std::string::npos)
      << proxy_.Log();
  EXPECT_TRUE(tlsServer.Requests().empty());
}

}  // namespace
}  // namespace platform
