/*
 * Returns the fixed text that --help prints: the Windows-style mode argument, the options for a
 * run inside a screensaver daemon, the install and feed-reading options, the options for
 * developers and tests, the files it names and the exit status.
 */
#include "host/Usage.h"

// Builds a new string from the literal on each call, so a caller owns its copy.
std::string Usage() {
  // A raw string literal, so quotes such as "lagoonia --root" need no escaping; the text starts
  // right after the opening delimiter and ends with a newline before the closing one.
  return R"(Usage: lagoonia [MODE] [OPTIONS]

The Lagoonia screensaver. The first argument chooses the mode, as on Windows:
  (none), /s      run the screensaver full screen; Escape or a mouse movement ends it
  /c              the settings dialog
  /p WINDOW       draw the preview picture into the window once
  /a WINDOW       change the screensaver password (not available on this system)

In a screensaver daemon (XScreenSaver, MATE, Xfce):
  -root, --root   draw in the window named by $XSCREENSAVER_WINDOW, else the root window
  -window-id ID, --window-id ID
                  draw in the X11 window ID (decimal or 0x hexadecimal); wins over --root
  -window, --window
                  a window of our own instead of full screen
  -fps, --fps     show the frame rate; -no-fps, --no-fps: do not
  Such a run takes no input and ends only on SIGTERM or SIGINT.

Other options:
  --install-xscreensaver
                  add "lagoonia --root" to the programs list of ~/.xscreensaver
  --read-feed URL read the news feed at URL as the ticker does (through the proxy of the
                  settings) and print "title: ", "link: " and one "item: " line per headline
  --help          this text

For developers and tests:
  --dump-frame FILE   write the last frame shown to FILE as PNG when the run ends
  --seconds N         end the run by itself after N seconds
  --rss-directory URL the settings dialog asks the news directory at URL (http://host:port)
  --weather-feed URL  ask URL (scheme and host) for the weather feed instead of the built-in
                      weather gateway
  --forecast-api URL  the built-in weather gateway asks URL instead of
                      https://api.open-meteo.com

Files:
  $XDG_CONFIG_HOME/lagoonia/registry.reg (default ~/.config/lagoonia/registry.reg)
                  the settings
  ~/.xscreensaver XScreenSaver's list of programs

Exit status: 0, also after an error that was reported; 1 when --install-xscreensaver
cannot update the file, or when --read-feed cannot read a feed (the reason on standard error).
)";
}
