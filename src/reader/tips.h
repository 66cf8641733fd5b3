#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace runtime {
class Label;
}

namespace reader {

// One status-line tip: the control (by objectName) and its exact text.
struct Tip {
  QString control;
  QString text;
};

// Every tip of the main window, in one table: the reading side, the
// bookmarks, the search panel, the companion openers, the music labels, the
// way out, the editor's commands and the import panel's file lists.
const QList<Tip>& tipTable();

// Hooks the mouse-move event of each control of the tip table found among
// window's descendants (by objectName) to write its tip into line. A control
// that does not exist is skipped. Nothing clears the line: it keeps the last
// tip written. Hidden controls get no mouse events, so they show no tip.
//
// Call it once, after every group of controls has been built; a second call
// hooks nothing twice. Returns the number of controls hooked by this call.
// Requires: window and line are not null; line outlives the hooks or is
// destroyed with the window.
int applyTips(QWidget* window, runtime::Label* line);

}  // namespace reader
