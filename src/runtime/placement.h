#pragma once

class QWidget;

namespace runtime {

// Places a control inside its container at a rectangle in twips and puts it
// under the controls placed before it (a control stored earlier lies on top).
void place(QWidget* control, int left, int top, int width, int height);

}  // namespace runtime
