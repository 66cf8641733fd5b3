#include "runtime/events.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <exception>

#include "book/error.h"
#include "runtime/dialogs.h"
#include "runtime/form.h"

namespace runtime {

namespace {

// Runs a handler of control. A handler with a trap of its own reports its
// failures itself; an error that still leaves a handler must not unwind
// through the window system's event loop, which would end the program. The
// event ends there instead: the error's own description is shown in a box
// with the exclamation icon and the application title (through the dialogs
// of the control's form), nothing is retried, and the program goes on.
void runHandler(QPointer<QWidget> control, const std::function<void()>& handler) {
  QString description;
  try {
    handler();
    return;
  } catch (const book::Error& e) {
    description = e.description();
  } catch (const std::exception& e) {
    description = QString::fromUtf8(e.what());
  } catch (...) {
    description = QStringLiteral("Erro inesperado.");
  }
  // The control may be gone by now (its form unloaded in the handler).
  const Form* form = control ? qobject_cast<const Form*>(control->window()) : nullptr;
  if (form && form->services().dialogs) form->services().dialogs->msgBox(description, 48);
}

enum class Kind { Click, Move, Down };

class EventHook : public QObject {
 public:
  EventHook(QWidget* control, QWidget* surface, Kind kind, std::function<void()> handler)
      : QObject(control),
        m_control(control),
        m_surface(surface),
        m_kind(kind),
        m_handler(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != m_surface) return false;
    switch (event->type()) {
      case QEvent::MouseMove:
        if (m_kind == Kind::Move && ownSurface(static_cast<QMouseEvent*>(event))) run();
        break;
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (!ownSurface(me)) break;
        if (m_kind == Kind::Down) {
          QPointer<QObject> alive(this);
          run();
          if (!alive) return true;
        }
        if (m_kind == Kind::Click && me->button() == Qt::LeftButton) m_pressed = true;
        break;
      }
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (m_kind == Kind::Click && m_pressed && me->button() == Qt::LeftButton) {
          m_pressed = false;
          if (m_surface->rect().contains(me->position().toPoint())) {
            QPointer<QObject> alive(this);
            run();
            if (!alive) return true;
          }
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  void run() { runHandler(m_control, m_handler); }
  // Scroll areas take every event of their viewport; other controls only
  // those that fall on no child control.
  bool ownSurface(QMouseEvent* e) const {
    if (m_surface != m_control) return true;
    return m_surface->childAt(e->position().toPoint()) == nullptr;
  }

  QWidget* m_control;
  QWidget* m_surface;
  Kind m_kind;
  std::function<void()> m_handler;
  bool m_pressed = false;
};

QWidget* surfaceOf(QWidget* control) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) return area->viewport();
  return control;
}

void hook(QWidget* control, Kind kind, std::function<void()> handler) {
  QWidget* surface = surfaceOf(control);
  if (kind == Kind::Move) {
    control->setMouseTracking(true);
    surface->setMouseTracking(true);
  }
  surface->installEventFilter(new EventHook(control, surface, kind, std::move(handler)));
}

}  // namespace

void onClick(QWidget* control, std::function<void()> handler) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    QObject::connect(button, &QAbstractButton::clicked, control,
                     [control, handler] { runHandler(control, handler); });
    return;
  }
  if (auto* list = qobject_cast<QListWidget*>(control)) {
    // A click on an entry, or a move of the current entry with the keys.
    QObject::connect(list, &QListWidget::itemClicked, control,
                     [control, handler] { runHandler(control, handler); });
    QObject::connect(list, &QListWidget::currentRowChanged, control, [list, handler] {
      if (list->property("keyMove").toBool()) runHandler(list, handler);
    });
    class KeyWatch : public QObject {
     public:
      using QObject::QObject;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        // A modifier held for a Ctrl or Shift click moves nothing by itself:
        // that click is the mouse's, raised once by itemClicked.
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta)
          return false;
        o->setProperty("keyMove", e->type() == QEvent::KeyPress);
        return false;
      }
    };
    list->installEventFilter(new KeyWatch(list));
    return;
  }
  hook(control, Kind::Click, std::move(handler));
}

void onMouseMove(QWidget* control, std::function<void()> handler) {
  hook(control, Kind::Move, std::move(handler));
}

void onMouseDown(QWidget* control, std::function<void()> handler) {
  hook(control, Kind::Down, std::move(handler));
}

}  // namespace runtime
