/*
 * Runs the GoogleTest suites under a single QApplication, offscreen unless QT_QPA_PLATFORM is
 * already set, and drops one kind of Qt warning from the output.
 */
#include <gtest/gtest.h>

#include <QApplication>

namespace {
// The offscreen platform warns on every raise(); that says nothing here.
QtMessageHandler previousHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  if (previousHandler) previousHandler(type, context, message);
}
}  // namespace

int main(int argc, char** argv) {
  previousHandler = qInstallMessageHandler(quietHandler);
  // Has to precede the QApplication, which picks its platform while being constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
