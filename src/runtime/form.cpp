/*
 * Gives a form its window style, size, font and icon, and turns a close request into an unload
 * through Forms. The fixedBorder property links setBorder and setFormGeometry, so a fixed size is
 * pinned whichever runs first.
 */
#include "runtime/form.h"

#include <QCloseEvent>

#include "runtime/art.h"
#include "runtime/forms.h"
#include "runtime/services/fonts.h"
#include "runtime/units.h"

namespace runtime {

Form::Form(const Services& services, const QString& name) : QWidget(nullptr), m_services(services) {
  setObjectName(name);
  // Closing must not delete the form: Forms owns that step.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFont(defaultFormFont());
  setWindowIcon(programIcon());
  setBorder(Border::SizableToolWindow);
}

Form::~Form() = default;

void Form::setFormGeometry(const TwipsRect& twips) {
  move(px(twips.left), px(twips.top));
  // A fixed border has already pinned the size it found; pin the new one.
  if (property("fixedBorder").toBool())
    setFixedSize(px(twips.width), px(twips.height));
  else
    resize(px(twips.width), px(twips.height));
}

void Form::setBorder(Border border) {
  m_border = border;
  Qt::WindowFlags flags = Qt::Tool;
  switch (border) {
    case Border::None:
      flags |= Qt::FramelessWindowHint;
      break;
    case Border::FixedToolWindow:
    case Border::SizableToolWindow:
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      break;
  }
  // Qt hides a visible window when its flags change, so a form restyled while showing needs show()
  // again.
  setWindowFlags(flags);
  setProperty("fixedBorder", border == Border::FixedToolWindow);
  if (border == Border::FixedToolWindow && !size().isEmpty()) setFixedSize(size());
}

// Forms opens, stores and closes the controls in this order of registration.
void Form::addDataControl(DataControl* control) { m_dataControls.append(control); }

void Form::closeEvent(QCloseEvent* event) {
  if (m_closing) {
    event->accept();
    return;
  }
  // The close box unloads the form; Forms hides and destroys it.
  event->ignore();
  if (m_border == Border::None) return;
  // The event is already ignored, so a refused unload leaves the window open. A granted one only
  // schedules the deletion, and the form outlives this call.
  if (m_services.forms) m_services.forms->unload(this);
}

}  // namespace runtime
