/*
 * These are the settings mode and the hidden settings form for builds with the toolkit dialog. The
 * hidden form is a TForm2 that is never shown, and the settings mode shows a modal TForm2 when an
 * X display can be opened.
 */
#include <utility>

#include "dialog/RssNewsTab.h"
#include "dialog/TForm2.h"
#include "host/RunModes.h"
#include "platform/ForeignWindow.h"
#include "platform/StandardError.h"

namespace {

class DialogSettingsForm final : public HiddenSettingsForm {
 public:
  DialogSettingsForm(TForm2::ExceptionReport report, settings::SettingsNotices& notices)
      : form_(std::move(report), &notices) {}

 private:
  TForm2 form_;
};

void ReportOnStandardError(const std::string& message) { platform::LogLine(message); }

}  // namespace

std::unique_ptr<HiddenSettingsForm> CreateHiddenSettingsForm(bool hosted, settings::SettingsNotices& notices) {
  // A hosted run routes the form's exceptions to standard error; otherwise the form gets a
  // default-constructed ExceptionReport.
  return std::make_unique<DialogSettingsForm>(hosted ? TForm2::ExceptionReport(ReportOnStandardError)
                                                     : TForm2::ExceptionReport(),
                                              notices);
}

void RunSettingsDialog(const DeveloperOptions& options, std::uint64_t /*owner*/) {
  // The toolkit ends the process when it finds no display; say so and end normally instead.
  if (!platform::ForeignWindowDisplay::Open()) {
    platform::LogLine("no X display for the settings dialog");
    return;
  }
  TForm2 dialog;
  // This is the --rss-directory value with its trailing slashes already stripped by the parser, or
  // empty when the option is absent.
  dialog.RssNews().SetDirectoryBase(options.rssDirectory);
  dialog.Show();
  dialog.RunModal();
}
