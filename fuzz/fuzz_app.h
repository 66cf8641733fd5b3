#pragma once

#include <QByteArray>
#include <QGuiApplication>

#include <cstdlib>

// The one application object of a fuzz target, on the offscreen platform so
// that no display is needed (images in rich text need a gui application).
inline void ensureFuzzApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}
