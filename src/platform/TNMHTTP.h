#pragma once
// The HTTP client of the feed refreshes and of the settings dialog's news directory: a blocking
// GET that keeps the caller's event loop running while it waits, so the screen stays alive and
// the user can still end the run in the middle of a request.
//
// Time-outs (`TimeOut` milliseconds, 0 or less for none):
//  - connecting (name lookup, TCP, TLS, a proxy's tunnel) may take at most TimeOut;
//  - every wait for data, counted from the request being sent or from the last bytes that
//    arrived, may take at most TimeOut, so a server that accepts and never answers fails after
//    TimeOut, while a slow but steady one is not cut off;
//  - the whole request, redirects included, may take at most kWholeRequestTimeOuts times
//    TimeOut (a minute at the feeds' 5000 ms), so a server that trickles bytes forever ends too.
//    Without a TimeOut the whole request is still bounded by kUnboundedRequestLimit.
//
// All failures, time-outs, more than kMaxRedirects redirects and a body larger than kMaxBody
// throw ESockError; an HTTP error status is not a failure (its body is read like any other).
// Use from one thread; only Abort may be called from anywhere.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

// A network failure: no connection, a time-out, a broken transfer, a refused body.
class ESockError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The pending request was ended by Abort (or by Disconnect, or by destroying the client) from
// inside ProcessMessages. A caller that catches ESockError for network failures can catch this
// first to drop the rest of its work, since the user asked to stop.
class ESockAborted : public ESockError {
 public:
  using ESockError::ESockError;
};

class TNMHTTP {
 public:
  static constexpr int kMaxRedirects = 10;
  static constexpr std::size_t kMaxBody = 8 * 1024 * 1024;
  static constexpr int kWholeRequestTimeOuts = 12;
  static constexpr std::chrono::minutes kUnboundedRequestLimit{10};
  // The longest gap between two calls of ProcessMessages while a request waits.
  static constexpr std::chrono::milliseconds kMessageInterval{10};

  TNMHTTP();
  ~TNMHTTP();
  TNMHTTP(const TNMHTTP&) = delete;
  TNMHTTP& operator=(const TNMHTTP&) = delete;

  // Settings, read at each Get.
  int TimeOut = 0;              // milliseconds; 0 or less: none
  int ReportLevel = 0;          // kept for the callers' configuration; no status output here
  bool InputFileMode = false;   // kept; request and response bodies are always in memory
  bool OutputFileMode = false;  // kept
  std::string Proxy;            // host of an HTTP proxy; empty: straight to the server
  int ProxyPort = 0;            // port of the proxy; 0 or less: the proxy's default (1080)

  // Called at least every kMessageInterval while a request waits: the caller handles its input
  // and presents frames here. It may call Abort, Disconnect, or even destroy this client; the
  // pending Get then throws ESockAborted at once without touching the client again.
  std::function<void()> ProcessMessages;

  // GET of `address` (http or https; no scheme means http), following up to kMaxRedirects
  // redirects, through `Proxy` when one is set (https through a CONNECT tunnel). On return
  // `Body` holds the final response's body, whatever its status; on ESockError it is empty.
  // One request at a time: a Get from inside ProcessMessages while another waits throws
  // ESockError at once and leaves the waiting one alone.
  void Get(const std::string& address);

  std::string Body;
  // Of the final response: its HTTP status and its Content-Type header (empty without one); 0
  // and empty after a failure.
  int StatusCode = 0;
  std::string ContentType;

  // Closes the kept-alive connection; the next Get connects afresh. During a request (from
  // ProcessMessages) it ends the request like Abort.
  void Disconnect();
  // Ends the pending request: Get throws ESockAborted within kMessageInterval. Without a
  // pending request it does nothing, and the next Get runs normally.
  void Abort();

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::atomic<bool> abortRequested_{false};
  bool requestPending_ = false;
  // Cleared by the destructor: tells a Get whose ProcessMessages destroyed the client not to
  // touch it again.
  std::shared_ptr<bool> alive_;
};

}  // namespace platform
