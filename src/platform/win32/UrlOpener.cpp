// The browser through the shell's "open", as Windows programs hand it web addresses.
#include "platform/UrlOpener.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

class ShellUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& address) override {
    if (!IsOpenableUrl(address)) return false;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", win32::Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
  }
};

}  // namespace

std::unique_ptr<UrlOpener> CreateSystemUrlOpener() { return std::make_unique<ShellUrlOpener>(); }

}  // namespace platform
