/*
 * Performs blocking HTTP GET requests through libcurl's multi interface. The wait loop can then
 * call the caller's message handler every kMessageInterval, react to Abort, and end the request on
 * two time-outs: silence longer than TimeOut, and a whole-request limit of TimeOut times
 * kWholeRequestTimeOuts, or kUnboundedRequestLimit when TimeOut is 0. Handles keeps one multi and
 * one easy handle across requests until Disconnect drops them. A shared alive flag lets Get see
 * that its handler destroyed the client.
 */
#include "platform/TNMHTTP.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kUserAgent = "Lagoonia-Screensaver/1.0";

// call_once runs curl_global_init once per process; its result is kept and returned to every later
// caller, so a failed start fails every Get.
CURLcode InitCurlOnce() {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return result;
}

// What one request collects; lives on Get's stack, so it stays valid for curl's callbacks
// even if the client itself goes away while the caller handles its messages.
struct Transfer {
  std::string body;
  bool bodyTooLarge = false;
  Clock::time_point lastActivity;
  char errorText[CURL_ERROR_SIZE] = {};
};

// Each chunk counts as activity. The check compares with the room left, so it cannot overflow; the
// body never exceeds kMaxBody, so the subtraction cannot wrap.
std::size_t ReceiveBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  transfer.lastActivity = Clock::now();
  if (bytes > TNMHTTP::kMaxBody - transfer.body.size()) {
    transfer.bodyTooLarge = true;
    return 0;  // anything but `bytes` ends the transfer here
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// Headers only refresh the activity time, so a server that sends headers slowly is not counted as
// silent.
std::size_t ReceiveHeader(char*, std::size_t size, std::size_t count, void* user) {
  static_cast<Transfer*>(user)->lastActivity = Clock::now();
  return size * count;
}

// Called once a connection stands, just before each request (the first and every redirect)
// is sent: from here on the wait is for the server's answer.
int RequestSending(void* user, char*, char*, int, int) {
  static_cast<Transfer*>(user)->lastActivity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

// Adds curl's detailed error buffer to the code's general message when curl wrote into it.
std::string FailureText(CURLcode code, const Transfer& transfer) {
  std::string text = curl_easy_strerror(code);
  if (transfer.errorText[0] != '\0') text += std::string(": ") + transfer.errorText;
  return text;
}

// Every option is set afresh for each request: the settings may have changed since the last
// one. The reset keeps the connection and name caches.
void ConfigureRequest(CURL* easy, const std::string& address, Transfer& transfer,
                      milliseconds timeOut, Clock::duration wholeLimit, const std::string& proxy,
                      int proxyPort) {
  curl_easy_reset(easy);
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  // Only http and https are allowed, for the first address and every redirect.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(TNMHTTP::kMaxRedirects));
  // Keeps curl from raising signals, for example for its resolver time-outs.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // every coding curl can undo
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, ReceiveBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReceiveHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, RequestSending);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
  // Lets curl refuse at once a response whose declared length exceeds kMaxBody; ReceiveBody
  // catches bodies without one.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(TNMHTTP::kMaxBody));
  // A TimeOut of 0 reaches curl as 0, which curl takes as its built-in connect default.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeOut.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(std::chrono::duration_cast<milliseconds>(wholeLimit).count()));
  // The proxy comes from the settings alone: an empty text also overrides the environment's
  // http_proxy variables, and no host bypasses a proxy that is set.
  curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
  if (!proxy.empty()) {
    curl_easy_setopt(easy, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    // A port of 0 or less leaves the port to the proxy text or to curl's default.
    if (proxyPort > 0) curl_easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(proxyPort));
  }
}

}  // namespace

// Construction throws when either handle cannot be made, after freeing the one that was.
struct TNMHTTP::Handles {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;

  Handles() : multi(curl_multi_init()), easy(curl_easy_init()) {
    if (multi == nullptr || easy == nullptr) {
      Release();
      throw ESockError("the HTTP client could not be set up");
    }
  }
  ~Handles() { Release(); }
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;

  // The easy handle leaves the multi handle before either is cleaned up; nulling the pointers
  // keeps the destructor from freeing them again after a failed construction.
  void Release() {
    if (multi != nullptr && easy != nullptr) curl_multi_remove_handle(multi, easy);
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);
    easy = nullptr;
    multi = nullptr;
  }
};

// Every running Get holds a copy of alive_; the destructor sets it to false so that a Get whose
// handler destroyed the client stops touching it.
TNMHTTP::TNMHTTP() : alive_(std::make_shared<bool>(true)) {}

TNMHTTP::~TNMHTTP() { *alive_ = false; }

// While a request waits, only an abort is asked for: Get and its Detach still use the handles, so
// they stay until a later Disconnect.
void TNMHTTP::Disconnect() {
  if (requestPending_) {
    Abort();
    return;
  }
  handles_.reset();
}

void TNMHTTP::Abort() { abortRequested_ = true; }

void TNMHTTP::Get(const std::string& address) {
  // One request at a time, so a Get from inside the message handler of a running Get is refused.
  if (requestPending_) throw ESockError("another request of this client is still waiting");
  if (const CURLcode init = InitCurlOnce(); init != CURLE_OK) {
    throw ESockError(std::string("libcurl could not start: ") + curl_easy_strerror(init));
  }
  // Results are cleared before anything later can throw, so a failed Get leaves an empty Body and
  // ContentType and a StatusCode of 0.
  Body.clear();
  StatusCode = 0;
  ContentType.clear();
  abortRequested_ = false;
  if (!handles_) handles_ = std::make_unique<Handles>();
  CURLM* const multi = handles_->multi;
  CURL* const easy = handles_->easy;

  const auto start = Clock::now();
  Transfer transfer;
  transfer.lastActivity = start;
  // A negative TimeOut counts as 0, meaning no limit on silence.
  const milliseconds timeOut{std::max(TimeOut, 0)};
  const auto wholeLimit = timeOut.count() > 0
      ? std::chrono::duration_cast<Clock::duration>(timeOut * kWholeRequestTimeOuts)
      : std::chrono::duration_cast<Clock::duration>(kUnboundedRequestLimit);

  ConfigureRequest(easy, address, transfer, timeOut, wholeLimit, Proxy, ProxyPort);

  if (const CURLMcode added = curl_multi_add_handle(multi, easy); added != CURLM_OK) {
    throw ESockError(curl_multi_strerror(added));
  }
  // Detaches the request however Get ends, unless the client was destroyed meanwhile (its
  // handles went with it).
  const std::shared_ptr<bool> alive = alive_;
  // Set only after the handle is attached, so a failed add leaves nothing for Detach to undo.
  requestPending_ = true;
  // Detach refers to the local copy of alive declared above it, which is still valid when Detach's
  // destructor runs.
  struct Detach {
    TNMHTTP& client;
    const std::shared_ptr<bool>& alive;
    ~Detach() {
      if (!*alive) return;
      client.requestPending_ = false;
      curl_multi_remove_handle(client.handles_->multi, client.handles_->easy);
      // Drops the pointers into this call's stack frame.
      curl_easy_reset(client.handles_->easy);
    }
  } detach{*this, alive};

  // A copy: the caller's handler may replace the member, or destroy the client, while it runs.
  const std::function<void()> processMessages = ProcessMessages;
  auto lastMessages = start;
  for (;;) {
    int running = 0;
    if (const CURLMcode code = curl_multi_perform(multi, &running); code != CURLM_OK) {
      throw ESockError(curl_multi_strerror(code));
    }
    if (running == 0) break;

    // Without a handler, poll waits a full interval; with one, only until the next call is due.
    // For an interval of 100 ms, 30.2 ms after the last call leaves 69.8, rounded up to a 70 ms
    // wait.
    int waitMs = static_cast<int>(kMessageInterval.count());
    if (processMessages) {
      const auto untilMessages = lastMessages + kMessageInterval - Clock::now();
      waitMs = static_cast<int>(std::clamp<milliseconds::rep>(
          std::chrono::ceil<milliseconds>(untilMessages).count(), 0, kMessageInterval.count()));
    }
    // The poll returns early when the transfer's sockets have activity.
    if (const CURLMcode code = curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
        code != CURLM_OK) {
      throw ESockError(curl_multi_strerror(code));
    }

    if (processMessages && Clock::now() - lastMessages >= kMessageInterval) {
      lastMessages = Clock::now();
      processMessages();
      // A destroyed client must not be touched: the exception leaves at once, and Detach skips its
      // cleanup.
      if (!*alive) throw ESockAborted("the request was abandoned");
    }
    // Abort, called from the handler, takes effect here, at most one poll later.
    if (abortRequested_) throw ESockAborted("the request was aborted");

    const auto now = Clock::now();
    // Silence is measured from the last header, body chunk or request sent, not from the start, so
    // a slow but steady download does not time out this way.
    if (timeOut.count() > 0 && now - transfer.lastActivity > timeOut) {
      throw ESockError("time-out: no answer for " + std::to_string(timeOut.count()) + " ms");
    }
    if (now - start > wholeLimit) {
      throw ESockError("time-out: the request took longer than " +
                       std::to_string(std::chrono::duration_cast<milliseconds>(wholeLimit).count()) +
                       " ms");
    }
  }

  CURLcode result = CURLE_OK;
  int queued = 0;
  // Reads every queued message; only the DONE message of this easy handle sets the result.
  while (const CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
  }
  // ReceiveBody's refusal reaches curl as a write error, so bodyTooLarge is checked too, to report
  // it as a size failure.
  if (transfer.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    // Integer division: a limit that is not a whole number of MiB is shown rounded down.
    throw ESockError("the response is larger than " + std::to_string(kMaxBody / (1024 * 1024)) +
                     " MiB");
  }
  if (result != CURLE_OK) throw ESockError(FailureText(result, transfer));
  long status = 0;
  // The code is the last response's, after redirects; 4xx and 5xx answers are not failures here.
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  const char* contentType = nullptr;
  curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType);
  StatusCode = static_cast<int>(status);
  ContentType = contentType != nullptr ? contentType : "";
  // Body is filled only when every check has passed; the Transfer ends with this call.
  Body = std::move(transfer.body);
}

}  // namespace platform
