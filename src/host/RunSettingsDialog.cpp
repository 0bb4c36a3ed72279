#include <cstdio>

#include "dialog/RssNewsTab.h"
#include "dialog/TForm2.h"
#include "host/RunModes.h"
#include "platform/ForeignWindow.h"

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
