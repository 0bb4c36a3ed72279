#pragma once
// The two-state bitmap button's rules as plain functions, so that every view of the button
// follows the same ones and they can be checked without a window. Any mouse button counts.

namespace widgets {

enum class ButtonEvent { Press, Release };

struct ButtonStep {
  bool pressed = false;  // the state after the event: the pressed picture shows while set
  bool click = false;    // the event clicks the button
};

// A press shows the pressed picture and clicks nothing; every release shows the released
// picture again and clicks, wherever the pointer is by then: moving away does not cancel.
ButtonStep ButtonAfter(ButtonEvent event);

}  // namespace widgets
