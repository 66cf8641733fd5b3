// minimal_window: the smallest Qt Widgets program that shows and paints one
// window, the size of the reader's entry screen. The reference for the
// reader's start-up time.

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {
class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(32, 48, 56));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Iniciar"));
  }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Window window;
  window.setWindowTitle(QStringLiteral("minimal_window"));
  window.resize(427, 478);
  window.show();
  return app.exec();
}
