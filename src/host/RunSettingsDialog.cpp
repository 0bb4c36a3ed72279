
#include "dialog/RssNewsTab.h"
#include "dialog/TForm2.h"
#include "host/RunModes.h"
#include "platform/ForeignWindow.h"
#include "platform/StandardError.h"

void RunSettingsDialog(const DeveloperOptions& options) {
  // The toolkit ends the process when it finds no display; say so and end normally instead.
  if (!platform::ForeignWindowDisplay::Open()) {
    platform::LogLine("no X display for the settings dialog");
    return;
  }
  TForm2 dialog;
  dialog.RssNews().SetDirectoryBase(options.rssDirectory);
  dialog.Show();
  dialog.RunModal();
}
