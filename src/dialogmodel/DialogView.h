#pragma once
// What the settings dialog's logic (DialogModel) needs of the window that shows it, in terms
// any toolkit offers: drop-down lists, edit fields, check boxes, the two faders, the feed's
// title, a message box. The FLTK dialog (TForm2) is one such view; a plain Win32 dialog can be
// another.
//
// The view runs the model's handlers, each through DialogModel::Guarded, when the user acts:
//  - once its controls exist: FormCreate (the load);
//  - OK: BTOKClick; Cancel, the close box and Escape: BTCancelClick; the link: Label5Click;
//  - the Weather tab brought to the front: Weather().TabSheet2Show; a pick in the country,
//    place or unit list: Weather().ComboBox1CountryChange, ComboBox1CityChange,
//    ComboBox1UnitsChange;
//  - the RSS News tab shown: RssNews().TabSheet3Show, from the event loop rather than inside
//    the tab control's own notification, since it may wait for requests; a pick in the
//    category or feed list (also of the entry already shown): ComboBox1CategoryChange,
//    ComboBox2TitleNewsChange; every change of the address field: UrlNewsChange.
// A change made through this interface is the model's own and must not run a change handler,
// with one allowance: setting the text of DialogField::UrlNews may run UrlNewsChange, which
// then reads back the same text.
#include <cstdint>
#include <string>
#include <vector>

namespace dialog {

// The drop-down lists, without an edit field.
enum class DialogList { Country, City, Units, Category, TitleNews };
// The edit fields; their texts are free and may hold any byte.
enum class DialogField { UrlNews, ProxyServer, ProxyPort };
enum class DialogCheck { Transparency, ShowTime, ShowWeather, ShowNews, UseProxy };
enum class DialogFader { Brightness, SoundVolume };

class DialogView {
 public:
  virtual ~DialogView() = default;

  // Replaces the entries of a list, each shown exactly as it stands; nothing is selected.
  virtual void SetEntries(DialogList list, const std::vector<std::string>& entries) = 0;
  // Selects the entry at `position`; -1 selects none.
  virtual void Select(DialogList list, int position) = 0;
  // The selected position, -1 for none.
  virtual int Selected(DialogList list) const = 0;

  virtual std::string FieldText(DialogField field) const = 0;
  virtual void SetFieldText(DialogField field, const std::string& text) = 0;

  virtual bool Checked(DialogCheck box) const = 0;
  virtual void SetChecked(DialogCheck box, bool checked) = 0;

  // The fader's value, stored unclamped.
  virtual std::int32_t FaderValue(DialogFader fader) const = 0;
  virtual void SetFaderValue(DialogFader fader, std::int32_t value) = 0;

  // The title of the current news feed, under "Current Title of News:".
  virtual void SetFeedTitle(const std::string& text) = 0;

  // A message box over the dialog, with the dialog's caption; returns once it is dismissed.
  virtual void ShowMessage(const std::string& text) = 0;

  // Handles what is pending (painting, input) and returns; called while a request waits, so
  // the user may also pick another entry or close the dialog from here.
  virtual void ProcessPendingEvents() = 0;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
};

}  // namespace dialog
