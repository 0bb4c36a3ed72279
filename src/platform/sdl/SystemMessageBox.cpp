/*
 * Writes the message to standard error, then shows it in SDL's simple message box with no parent
 * window.
 */
#include <SDL.h>

#include "platform/StandardError.h"
#include "platform/SystemDialogs.h"

namespace platform {

void ShowSystemMessageBox(const std::string& caption, const std::string& text) {
  LogLine(text, caption);
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}

}  // namespace platform
