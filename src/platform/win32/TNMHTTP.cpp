// The HTTP client over WinHTTP. Each request runs on a thread of its own with WinHTTP's blocking
// calls, while the caller's thread waits for it in steps of kMessageInterval and handles its
// messages between them. An ended request (abort, time-out, the client going away) is closed
// and left to finish on its thread, which touches only the request's own state.
#include "platform/TNMHTTP.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Sent as the user agent by every session that Get opens.
constexpr const wchar_t* kUserAgent = L"Lagoonia-Screensaver/1.0";
// Used when a proxy host is set but ProxyPort is zero or negative: Proxy "gate" with ProxyPort 0
// gives "gate:1080".
constexpr int kDefaultProxyPort = 1080;

#ifndef WINHTTP_OPTION_DECOMPRESSION
// Defined here only when the headers lack the option; the result of setting it is ignored, so a
// refusal does not fail the request.
constexpr DWORD WINHTTP_OPTION_DECOMPRESSION = 118;
constexpr DWORD WINHTTP_DECOMPRESSION_FLAG_ALL = 3;
#endif

// Owns one WinHTTP handle and closes it on destruction; it cannot be copied, so no handle is
// closed twice through it.
class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle = nullptr) : handle_(handle) {}
  ~InternetHandle() {
    if (handle_ != nullptr) WinHttpCloseHandle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HINTERNET handle_;
};

// A WinHTTP session with the proxy it was opened for.
struct Session {
  Session(HINTERNET opened, std::wstring proxyName) : handle(opened), proxy(std::move(proxyName)) {}
  InternetHandle handle;
  std::wstring proxy;  // "host:port", empty for none
};

// What one request shares between its thread and the caller.
struct Transfer {
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
  // Set once, by the Abandon guard in Get, when Get ends without an answer; from then on the
  // thread must not close the request, and nobody reads its results.
  bool abandoned = false;
  HINTERNET request = nullptr;  // while the thread uses it; closed here when abandoned
  std::string failure;          // empty on success
  bool bodyTooLarge = false;
  int status = 0;
  std::string contentType;
  std::string body;
  // Moved forward by Touch at each step of progress; Get compares it with the clock for its idle
  // time-out.
  Clock::time_point lastActivity;

  void Touch() {
    std::lock_guard lock(mutex);
    lastActivity = Clock::now();
  }
};

struct Target {
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring path;  // path and query
  bool secure = false;
};

bool CrackAddress(const std::string& address, Target& target, std::string& problem) {
  std::string full = address;
  const std::size_t scheme = full.find("://");
  if (scheme == std::string::npos) full = "http://" + full;
  std::wstring wide = win32::Widen(full);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof(parts);
  parts.dwSchemeLength = static_cast<DWORD>(-1);
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) {
    problem = "'" + address + "' is not a web address";
    return false;
  }
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
    problem = "'" + address + "' is neither http nor https";
    return false;
  }
  target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  target.port = parts.nPort;
  target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  target.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  if (parts.lpszExtraInfo != nullptr) target.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.path.empty()) target.path = L"/";
  if (target.host.empty()) {
    problem = "'" + address + "' names no host";
    return false;
  }
  return true;
}

// Gives readable text for the two errors that the options set in RunRequest can raise, and the
// system's message for any other.
std::string FailureText(DWORD error, milliseconds timeOut) {
  if (error == ERROR_WINHTTP_TIMEOUT) return "time-out: no answer for " + std::to_string(timeOut.count()) + " ms";
  if (error == ERROR_WINHTTP_REDIRECT_FAILED) {
    return "more than " + std::to_string(TNMHTTP::kMaxRedirects) + " redirects, or a redirect nowhere";
  }
  return win32::ErrorText(error);
}

// The thread of one request: every call blocks, bounded by WinHTTP's time-outs.
void RunRequest(std::shared_ptr<Session> session, std::shared_ptr<Transfer> transfer, Target target,
                milliseconds timeOut) {
  std::string failure;
  const auto fail = [&](DWORD error) { failure = FailureText(error, timeOut); };
  // The connection closes when the thread ends; the session stays alive through its shared_ptr
  // even after the client has reset its handles.
  InternetHandle connection(WinHttpConnect(session->handle.Get(), target.host.c_str(), target.port, 0));
  HINTERNET request = nullptr;
  if (!connection) {
    fail(GetLastError());
  } else {
    request = WinHttpOpenRequest(connection.Get(), L"GET", target.path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                 WINHTTP_DEFAULT_ACCEPT_TYPES, target.secure ? WINHTTP_FLAG_SECURE : 0);
    if (request == nullptr) fail(GetLastError());
  }
  {
    // The request is published under the lock so that Abandon can close it from the caller's
    // thread; if Get has already given up, the thread closes its own handle and leaves without
    // touching the results.
    std::lock_guard lock(transfer->mutex);
    if (transfer->abandoned) {
      if (request != nullptr) WinHttpCloseHandle(request);
      return;
    }
    transfer->request = request;
  }
  if (request != nullptr) {
    // One value bounds each wait (resolving, connecting, sending, receiving) on its own, not the
    // whole request.
    const int waits = static_cast<int>(timeOut.count());
    WinHttpSetTimeouts(request, waits, waits, waits, waits);
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS;
    WinHttpSetOption(request, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof(policy));
    DWORD redirects = TNMHTTP::kMaxRedirects;
    WinHttpSetOption(request, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof(redirects));
    // Compressed bodies where WinHTTP can undo them; without that it asks for none.
    DWORD decompression = WINHTTP_DECOMPRESSION_FLAG_ALL;
    WinHttpSetOption(request, WINHTTP_OPTION_DECOMPRESSION, &decompression, sizeof(decompression));
    // Touched before each blocking step, so the caller's idle check counts from when this step
    // began.
    transfer->Touch();
    if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request, nullptr)) {
      fail(GetLastError());
    }
  }
  int status = 0;
  std::string contentType;
  std::string body;
  bool tooLarge = false;
  if (failure.empty()) {
    transfer->Touch();
    DWORD code = 0;
    DWORD size = sizeof(code);
    // A failed status query leaves code at 0, so StatusCode reads 0.
    WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                        &code, &size, WINHTTP_NO_HEADER_INDEX);
    status = static_cast<int>(code);
    wchar_t type[512];
    size = sizeof(type);
    if (WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_TYPE, WINHTTP_HEADER_NAME_BY_INDEX, type, &size,
                            WINHTTP_NO_HEADER_INDEX)) {
      // The size comes back in bytes without the terminating zero, hence the division.
      contentType = win32::Narrow(std::wstring_view(type, size / sizeof(wchar_t)));
    }
    char buffer[16384];
    for (;;) {
      DWORD read = 0;
      if (!WinHttpReadData(request, buffer, sizeof(buffer), &read)) {
        fail(GetLastError());
        break;
      }
      if (read == 0) break;
      transfer->Touch();
      // Written as a subtraction so it cannot overflow: body.size() never exceeds kMaxBody, since
      // a chunk is appended only when it fits. With 10 bytes of room left, a 16384-byte read sets
      // tooLarge and none of it is kept.
      if (read > TNMHTTP::kMaxBody - body.size()) {
        tooLarge = true;
        break;
      }
      body.append(buffer, read);
    }
  }
  std::lock_guard lock(transfer->mutex);
  // When abandoned, the caller has already closed the handle; the results are still stored, but no
  // one reads them.
  if (!transfer->abandoned && request != nullptr) WinHttpCloseHandle(request);
  transfer->request = nullptr;
  transfer->failure = std::move(failure);
  transfer->bodyTooLarge = tooLarge;
  transfer->status = status;
  transfer->contentType = std::move(contentType);
  transfer->body = std::move(body);
  transfer->finished = true;
  transfer->changed.notify_all();
}

}  // namespace

struct TNMHTTP::Handles {
  std::shared_ptr<Session> session;
};

// Each Get keeps a copy of alive_, so a Get whose message handler destroyed the client can notice
// it.
TNMHTTP::TNMHTTP() : alive_(std::make_shared<bool>(true)) {}

TNMHTTP::~TNMHTTP() { *alive_ = false; }

// While a request waits, the session is left in place and the wait is only asked to end; otherwise
// the session is dropped and the next Get opens a new one.
void TNMHTTP::Disconnect() {
  if (requestPending_) {
    Abort();
    return;
  }
  handles_.reset();
}

// Only sets the flag; the waiting loop in Get throws ESockAborted at its next step, after the
// message handler returns.
void TNMHTTP::Abort() { abortRequested_ = true; }

void TNMHTTP::Get(const std::string& address) {
  // Re-entry from ProcessMessages would otherwise start a second wait on the same members.
  if (requestPending_) throw ESockError("another request of this client is still waiting");
  // Cleared first, so a Get that throws leaves no part of an earlier answer.
  Body.clear();
  StatusCode = 0;
  ContentType.clear();
  abortRequested_ = false;

  Target target;
  std::string problem;
  if (!CrackAddress(address, target, problem)) throw ESockError(problem);

  // The proxy comes from the settings alone; no host bypasses one that is set.
  std::wstring proxy;
  if (!Proxy.empty()) proxy = win32::Widen(Proxy) + L":" + std::to_wstring(ProxyPort > 0 ? ProxyPort : kDefaultProxyPort);
  if (!handles_) handles_ = std::make_unique<Handles>();
  // A session is kept across calls and opened again only when the proxy differs; the threads of
  // earlier requests hold the old one until they end.
  if (!handles_->session || handles_->session->proxy != proxy) {
    HINTERNET opened = proxy.empty()
        ? WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0)
        : WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy.c_str(), WINHTTP_NO_PROXY_BYPASS, 0);
    if (opened == nullptr) throw ESockError("the HTTP client could not be set up: " + win32::ErrorText(GetLastError()));
    auto session = std::make_shared<Session>(opened, proxy);
    handles_->session = std::move(session);
  }

  const auto start = Clock::now();
  // A negative TimeOut counts as zero, which turns off the idle check below and bounds the whole
  // request by kUnboundedRequestLimit instead of kWholeRequestTimeOuts times the time-out.
  const milliseconds timeOut{std::max(TimeOut, 0)};
  const auto wholeLimit = timeOut.count() > 0
      ? std::chrono::duration_cast<Clock::duration>(timeOut * kWholeRequestTimeOuts)
      : std::chrono::duration_cast<Clock::duration>(kUnboundedRequestLimit);
  auto transfer = std::make_shared<Transfer>();
  transfer->lastActivity = start;
  // Detached: the thread and Get share only the Transfer and the Session, both through shared_ptr,
  // so either may end first.
  std::thread(RunRequest, handles_->session, transfer, std::move(target), timeOut).detach();

  // However Get ends without an answer, the request is closed and its thread left to finish.
  const std::shared_ptr<bool> alive = alive_;
  requestPending_ = true;
  // Runs on every exit from Get, success included, where finished is set and only requestPending_
  // is cleared; the member is skipped when the client was destroyed during the wait.
  struct Abandon {
    TNMHTTP& client;
    const std::shared_ptr<bool>& alive;
    Transfer& transfer;
    ~Abandon() {
      {
        std::lock_guard lock(transfer.mutex);
        if (!transfer.finished && !transfer.abandoned) {
          transfer.abandoned = true;
          if (transfer.request != nullptr) WinHttpCloseHandle(transfer.request);
          transfer.request = nullptr;
        }
      }
      if (*alive) client.requestPending_ = false;
    }
  } abandon{*this, alive, *transfer};

  // A copy: the caller's handler may replace the member, or destroy the client, while it runs.
  const std::function<void()> processMessages = ProcessMessages;
  for (;;) {
    {
      std::unique_lock lock(transfer->mutex);
      // Wakes as soon as the thread sets finished, otherwise after kMessageInterval to run the
      // handler and the checks below.
      if (transfer->changed.wait_for(lock, kMessageInterval, [&] { return transfer->finished; })) break;
    }
    if (processMessages) {
      processMessages();
      // The handler destroyed the client: nothing of it may be touched, and the Abandon guard sees
      // the same flag.
      if (!*alive) throw ESockAborted("the request was abandoned");
    }
    if (abortRequested_) throw ESockAborted("the request was aborted");
    Clock::time_point lastActivity;
    {
      std::lock_guard lock(transfer->mutex);
      // Looked at again because the request may have finished while messages were handled; that
      // answer wins over the time-outs.
      if (transfer->finished) break;
      lastActivity = transfer->lastActivity;
    }
    const auto now = Clock::now();
    // One interval is added because activity is only seen between waits.
    if (timeOut.count() > 0 && now - lastActivity > timeOut + kMessageInterval) {
      throw ESockError("time-out: no answer for " + std::to_string(timeOut.count()) + " ms");
    }
    if (now - start > wholeLimit) {
      throw ESockError("time-out: the request took longer than " +
                       std::to_string(std::chrono::duration_cast<milliseconds>(wholeLimit).count()) + " ms");
    }
  }
  // A body that is too large ends reading without a failure text, so it is checked on its own.
  if (transfer->bodyTooLarge) {
    throw ESockError("the response is larger than " + std::to_string(kMaxBody / (1024 * 1024)) + " MiB");
  }
  if (!transfer->failure.empty()) throw ESockError(transfer->failure);
  // Results are moved out only after every check, so an exception leaves Body, StatusCode and
  // ContentType as cleared at the start.
  StatusCode = transfer->status;
  ContentType = std::move(transfer->contentType);
  Body = std::move(transfer->body);
}

}  // namespace platform
