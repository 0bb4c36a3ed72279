/*
 * A press leaves the button held; a release lifts it and reports a click.
 */
#include "controlrules/ButtonState.h"

namespace widgets {

ButtonStep ButtonAfter(ButtonEvent event) {
  switch (event) {
    case ButtonEvent::Press: return {.pressed = true, .click = false};
    case ButtonEvent::Release: return {.pressed = false, .click = true};
  }
  return {};
}

}  // namespace widgets
