#include <QApplication>

#include "app/program.h"
#include "runtime/forms.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  app::Program program;
  // Queued, so an end that comes before the loop runs still stops it.
  QObject::connect(&program.forms(), &runtime::Forms::programEnded, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  program.start();
  return app.exec();
}
