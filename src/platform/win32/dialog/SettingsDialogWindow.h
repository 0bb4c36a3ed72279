#pragma once
// The settings dialog "Screensaver Configuration" as a Windows window: the header with the
// banner, the laptop picture, the product's name and the "More screensavers" link; a tab
// control with the four tabs "Configuration", "Weather", "RSS News" and "Proxy"; the skinned
// Cancel and OK buttons. Labels, check boxes, edit fields and drop-down lists are Windows' own,
// with their keyboard (Tab, type-ahead in the lists); the faders and the buttons are ours.
//
// The dialog's logic is its model (dialogmodel/DialogModel.h); this window is the model's view.
// Making it loads every setting (FormCreate); it shows with Show() and runs with RunModal().
// OK saves and closes, or reports why the save failed and stays open with the user's edits.
// Cancel, the close box and Escape close without writing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogmodel/DialogModel.h"
#include "dialogmodel/DialogPictures.h"
#include "dialogmodel/DialogView.h"
#include "platform/win32/dialog/BitmapButtonControl.h"
#include "platform/win32/dialog/ChildControls.h"
#include "platform/win32/dialog/ControlWindow.h"
#include "platform/win32/dialog/DialogControlIds.h"
#include "platform/win32/dialog/DialogFonts.h"
#include "platform/win32/dialog/DialogPage.h"
#include "platform/win32/dialog/FaderControl.h"
#include "platform/win32/dialog/PixelCanvas.h"

namespace dialog::win32 {

class SettingsDialogWindow final : public ControlWindow, public DialogView {
 public:
  // Owned by `owner` (none when null), centred on the screen, hidden until Show().
  explicit SettingsDialogWindow(HWND owner);
  ~SettingsDialogWindow() override;

  DialogModel& Model() { return model_; }

  // Shows the dialog and disables its owner until it closes.
  void Show();
  // Handles the dialog's messages until it is closed.
  void RunModal();

  // The view of the model.
  void SetEntries(DialogList list, const std::vector<std::string>& entries) override;
  void Select(DialogList list, int position) override;
  int Selected(DialogList list) const override;
  std::string FieldText(DialogField field) const override;
  void SetFieldText(DialogField field, const std::string& text) override;
  bool Checked(DialogCheck box) const override;
  void SetChecked(DialogCheck box, bool checked) override;
  std::int32_t FaderValue(DialogFader fader) const override;
  void SetFaderValue(DialogFader fader, std::int32_t value) override;
  void SetFeedTitle(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void ProcessPendingEvents() override;
  bool IsOpen() const override { return open_; }
  void Close() override;

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  void MakeHeader();
  void MakeTabs();
  void MakeConfigurationPage(DialogPage& page);
  void MakeWeatherPage(DialogPage& page);
  void MakeRssNewsPage(DialogPage& page);
  void MakeProxyPage(DialogPage& page);
  void PaintHeader(HDC dc);

  // The user brought the tab at `index` to the front.
  void ShowPage(int index);
  void OnCommand(int id, int code, HWND control);
  // The user picked an entry of `list`: its handler runs from the message loop.
  void ListPicked(DialogList list);
  // Handles one message, with the dialog's keyboard; false for WM_QUIT.
  bool Dispatch(MSG& message);

  HWND List(DialogList list) const { return lists_[static_cast<std::size_t>(list)]; }
  HWND Field(DialogField field) const { return fields_[static_cast<std::size_t>(field)]; }
  HWND Box(DialogCheck box) const { return boxes_[static_cast<std::size_t>(box)]; }

  HWND owner_;
  DialogModel model_;
  DialogPictures pictures_;
  DialogFonts fonts_;
  ChildControls header_;
  PixelCanvas headerCanvas_;
  bool open_ = true;
  bool ownerDisabled_ = false;

  HWND tabs_ = nullptr;
  std::vector<std::unique_ptr<DialogPage>> pages_;
  std::unique_ptr<FaderControl> brightness_;
  std::unique_ptr<FaderControl> soundVolume_;
  std::unique_ptr<BitmapButtonControl> cancel_;
  std::unique_ptr<BitmapButtonControl> ok_;
  HWND link_ = nullptr;
  HWND feedTitle_ = nullptr;
  std::array<HWND, 5> lists_{};
  std::array<HWND, 3> fields_{};
  std::array<HWND, 5> boxes_{};
  // The selection each list had when its handler last ran or the model last set it: the
  // Weather tab's lists run their handlers only for a new choice.
  std::array<int, 5> handledSelection_{-1, -1, -1, -1, -1};
  std::array<bool, 5> pickPending_{};
  // The texts the model gave the fields, returned as given while the field still shows them
  // (a text that is not UTF-8 does not survive the way through UTF-16).
  std::array<std::string, 3> fieldTexts_;
  // Set while the model changes a field, whose change must not run a handler.
  bool settingField_ = false;
};

}  // namespace dialog::win32
