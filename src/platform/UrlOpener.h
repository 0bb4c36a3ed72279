#pragma once
// Opening a web page in the user's browser, as the shell's "open" does on Windows.
//
// Only an http or https address is handed on (scheme in any letter case, something after
// "//", no control bytes); anything else, the empty text included, is refused.
#include <memory>
#include <string>

namespace platform {

// True when the address is one that an opener hands on.
bool IsOpenableUrl(const std::string& address);

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the browser was asked; false for a refused address or a browser that could not
  // be started. Does not wait for the browser.
  virtual bool Open(const std::string& address) = 0;
};

// The system's way to the user's browser.
std::unique_ptr<UrlOpener> CreateSystemUrlOpener();

}  // namespace platform
