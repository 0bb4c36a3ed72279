/*
 * Registers the tab and standard common control classes, then builds the dialog under the owner.
 * It points the dialog's RSS News model at the directory base and shows the dialog. It returns
 * when the modal loop ends.
 */
#include "platform/win32/dialog/RunSettingsDialog.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include "platform/win32/dialog/SettingsDialogWindow.h"

namespace dialog::win32 {

void RunSettingsDialog(std::uintptr_t owner, const std::string& directoryBase) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
  SettingsDialogWindow dialog(reinterpret_cast<HWND>(owner));
  dialog.Model().RssNews().SetDirectoryBase(directoryBase);
  dialog.Show();
  dialog.RunModal();
}

}  // namespace dialog::win32
