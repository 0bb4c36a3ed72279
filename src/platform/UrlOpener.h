#pragma once
// Opening a web page in the user's browser, as the shell's "open" does on Windows.
//
// Only an http or https address is handed on (scheme in any letter case, something after
// "//", no control bytes); anything else, the empty text included, is refused. The address
// goes as the one argument of `xdg-open`, started without a shell, so no byte of it is ever
// interpreted. The call does not wait for the browser: the opener runs on its own and is
// reaped when it ends, so no zombie stays behind.
//
// The environment variable LAGOONIA_OPENER, when set and not empty, names another program to
// start in place of `xdg-open` (looked up on PATH like it); the tests use it to record the
// addresses handed on.
#include <string>

namespace platform {

// True when the address is one that OpenUrl hands on.
bool IsOpenableUrl(const std::string& address);

// True when the opener was started; false for a refused address or an opener that could not
// be started.
bool OpenUrl(const std::string& address);

}  // namespace platform
