#include <cstdio>
#include <exception>

#include "dialog/RssNewsTab.h"
#include "dialog/TForm2.h"
#include "host/RunModes.h"
#include "platform/ForeignWindow.h"

void RunSettingsDialog() {
  // The toolkit ends the process when it finds no display; say so and end normally instead.
  if (!platform::ForeignWindowDisplay::Open()) {
    std::fprintf(stderr, "lagoonia: no X display for the settings dialog\n");
    return;
  }
  // The developer options of this run (the host has already refused a bad command line).
  DeveloperOptions options;
  try {
    options = ParseCommandLine(OwnArguments()).options;
  } catch (const std::exception&) {
  }
  TForm2 dialog;
  dialog.RssNews().SetDirectoryBase(options.rssDirectory);
  dialog.Show();
  dialog.RunModal();
}
