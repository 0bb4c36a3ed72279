/*
 * RunPasswordChange loads MPR.DLL, looks up PwdChangePasswordA and calls it with the window handle
 * from the command line as owner.
 */
#include "host/RunModes.h"
#include "platform/Conversions.h"
#include "platform/SystemDialogs.h"

namespace {
using PwdChangePasswordA = unsigned (*)(const char* provider, std::uintptr_t owner, unsigned, unsigned);
}  // namespace

void RunPasswordChange(const std::string& windowArgument) {
  const std::uint32_t owner = StrToHandle(windowArgument);
  auto library = platform::DynamicLibrary::Load("MPR.DLL");
  if (!library) {
    platform::ShowSystemMessageBox("Screen saver", "MPR.DLL not found: cannot change password.");
    return;
  }
  auto change = reinterpret_cast<PwdChangePasswordA>(library->Symbol("PwdChangePasswordA"));
  if (change == nullptr) {
    library.reset();
    platform::ShowSystemMessageBox("Screen saver", "PwdChangeProc not found: cannot change password");
    return;
  }
  // The provider is "SCRSAVE", and the call's return value is not used; the library stays loaded
  // until the function returns.
  change("SCRSAVE", owner, 0, 0);
}
