#pragma once

#include <functional>

class QWidget;

namespace runtime {

// Connects a handler to a control's event, whatever its kind.
//
// Click: a press and release of the left button inside the control (and the
// keyboard activation of buttons; for list boxes, the choice of an entry by
// mouse or keys).
// MouseMove: every move of the pointer over the control's own surface (a
// move over a child control is the child's); hidden controls get none.
// MouseDown: a press of any button on the control's own surface.
//
// An error that leaves a handler (book::Error or any other exception) ends
// that event only: it is shown in a message box (its description, value 48,
// the application title) through the dialogs of the control's form, and the
// program goes on. Handlers with a trap of their own never let one out.
void onClick(QWidget* control, std::function<void()> handler);
void onMouseMove(QWidget* control, std::function<void()> handler);
void onMouseDown(QWidget* control, std::function<void()> handler);

}  // namespace runtime
