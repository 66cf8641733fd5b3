#include "runtime/events.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace runtime {

namespace {

enum class Kind { Click, Move, Down };

class EventHook : public QObject {
 public:
  EventHook(QWidget* control, QWidget* surface, Kind kind, std::function<void()> handler)
      : QObject(control), m_control(control), m_surface(surface), m_kind(kind),
        m_handler(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != m_surface) return false;
    switch (event->type()) {
      case QEvent::MouseMove:
        if (m_kind == Kind::Move && ownSurface(static_cast<QMouseEvent*>(event))) m_handler();
        break;
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (!ownSurface(me)) break;
        if (m_kind == Kind::Down) m_handler();
        if (m_kind == Kind::Click && me->button() == Qt::LeftButton) m_pressed = true;
        break;
      }
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (m_kind == Kind::Click && m_pressed && me->button() == Qt::LeftButton) {
          m_pressed = false;
          if (m_surface->rect().contains(me->position().toPoint())) {
            QPointer<QObject> alive(this);
            m_handler();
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
    QObject::connect(button, &QAbstractButton::clicked, control, [handler] { handler(); });
    return;
  }
  if (auto* list = qobject_cast<QListWidget*>(control)) {
    // A click on an entry, or a move of the current entry with the keys.
    QObject::connect(list, &QListWidget::itemClicked, control, [handler] { handler(); });
    QObject::connect(list, &QListWidget::currentRowChanged, control, [list, handler] {
      if (list->property("keyMove").toBool()) handler();
    });
    class KeyWatch : public QObject {
     public:
      using QObject::QObject;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) o->setProperty("keyMove", true);
        if (e->type() == QEvent::KeyRelease) o->setProperty("keyMove", false);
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
