#include <cstdio>
#include <utility>

#include "dialog/RssNewsTab.h"
#include "dialog/TForm2.h"
#include "host/RunModes.h"
#include "platform/ForeignWindow.h"

namespace {

class DialogSettingsForm final : public HiddenSettingsForm {
 public:
  DialogSettingsForm(TForm2::ExceptionReport report, settings::SettingsNotices& notices)
      : form_(std::move(report), &notices) {}

 private:
  TForm2 form_;
};

void ReportOnStandardError(const std::string& message) { std::fprintf(stderr, "lagoonia: %s\n", message.c_str()); }

}  // namespace

std::unique_ptr<HiddenSettingsForm> CreateHiddenSettingsForm(bool hosted, settings::SettingsNotices& notices) {
  return std::make_unique<DialogSettingsForm>(hosted ? TForm2::ExceptionReport(ReportOnStandardError)
                                                     : TForm2::ExceptionReport(),
                                              notices);
}

void RunSettingsDialog(const DeveloperOptions& options) {
  // The toolkit ends the process when it finds no display; say so and end normally instead.
  if (!platform::ForeignWindowDisplay::Open()) {
    std::fprintf(stderr, "lagoonia: no X display for the settings dialog\n");
    return;
  }
  TForm2 dialog;
  dialog.RssNews().SetDirectoryBase(options.rssDirectory);
  dialog.Show();
  dialog.RunModal();
}
