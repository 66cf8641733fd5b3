/*
 * Builds the program's modal message and input boxes from Qt widgets and turns what the reader did
 * into a number or a text. msgBox decodes its buttons value into an icon, a button set and a
 * default, then maps the clicked button to a MsgAnswer. Both kinds of box are widened to fit their
 * title before they run. exec() blocks the caller yet keeps processing events, so other code of
 * the program may run before a box returns.
 */
#include "runtime/dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "runtime/services/shell.h"

namespace runtime {

namespace {

// Room in a title bar beside its text: the icon, the close box, margins.
constexpr int kTitleBarRoom = 96;

// Hands the help file to the shell when F1 is pressed on the box.
class HelpKey : public QObject {
 public:
  HelpKey(Shell* shell, QString file) : m_shell(shell), m_file(std::move(file)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // F1 is consumed even when there is no shell to open the file, so it goes no further than the
    // box.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
      if (m_shell) m_shell->shellExecute(QString(), m_file, QString(), QString(), 1);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Shell* m_shell;
  QString m_file;
};

// Null when no window of the program is active; the box then opens without a parent.
QWidget* activeParent() { return QApplication::activeWindow(); }

// The program's own words on the buttons of its boxes.
QString buttonText(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok:
      return QStringLiteral("OK");
    case QMessageBox::Cancel:
      return QStringLiteral("Cancelar");
    case QMessageBox::Abort:
      return QStringLiteral("Abortar");
    case QMessageBox::Retry:
      return QStringLiteral("Repetir");
    case QMessageBox::Ignore:
      return QStringLiteral("Ignorar");
    case QMessageBox::Yes:
      return QStringLiteral("Sim");
    case QMessageBox::No:
      return QStringLiteral("Não");
    default:
      return QString();
  }
}

// A box is as wide as its title needs, so that the window manager shows the
// whole title: the title's width in the title-bar font, with room for the
// window's icon and close box.
void fitTitle(QDialog& box, const QString& title) {
  // Qt falls back to the application's default font when none is registered for this class name.
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const int needed = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarRoom;
  // QMessageBox sizes itself from its grid layout, so a bare minimum width would not hold. An
  // empty spacer in a new last row, spanning every column, forces the width instead: a title 200
  // pixels wide asks for 296.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
  } else {
    box.setMinimumWidth(needed);
  }
}

}  // namespace

int msgBoxAnswer(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok:
      return vbOK;
    case QMessageBox::Cancel:
      return vbCancel;
    case QMessageBox::Abort:
      return vbAbort;
    case QMessageBox::Retry:
      return vbRetry;
    case QMessageBox::Ignore:
      return vbIgnore;
    case QMessageBox::Yes:
      return vbYes;
    case QMessageBox::No:
      return vbNo;
    // A button outside the seven above counts as Cancel.
    default:
      return vbCancel;
  }
}

int QtDialogs::msgBox(const QString& prompt, int buttons, const QString& title, const QString& helpFile,
                      int context) {
  QMessageBox box(activeParent());
  box.setWindowTitle(title.isEmpty() ? kAppTitle : title);
  box.setText(prompt);
  // The three parts of buttons occupy separate bits. For 292 (4 + 32 + 256), the mask 0x70 leaves
  // 32, the question icon; the mask 7 leaves 4, Yes/No; and 0x300 shifted down gives 1, so No is
  // the default.
  switch (buttons & 0x70) {
    case 16:
      box.setIcon(QMessageBox::Critical);
      break;
    case 32:
      box.setIcon(QMessageBox::Question);
      break;
    case 48:
      box.setIcon(QMessageBox::Warning);
      break;
    case 64:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  // The order in this list is what the default index counts; the order on screen is Qt's choice
  // for the platform.
  QList<QMessageBox::StandardButton> set;
  switch (buttons & 7) {
    case 1:
      set = {QMessageBox::Ok, QMessageBox::Cancel};
      break;
    case 2:
      set = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
      break;
    case 3:
      set = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
      break;
    case 4:
      set = {QMessageBox::Yes, QMessageBox::No};
      break;
    case 5:
      set = {QMessageBox::Retry, QMessageBox::Cancel};
      break;
    default:
      set = {QMessageBox::Ok};
      break;
  }
  QMessageBox::StandardButtons flags;
  for (auto b : set) flags |= b;
  box.setStandardButtons(flags);
  // The buttons exist only once setStandardButtons has run, so their texts are set after it.
  for (auto b : set) box.button(b)->setText(buttonText(b));
  fitTitle(box, box.windowTitle());
  int defaultIndex = (buttons & 0x300) >> 8;
  // A default past the end of the set falls back to the first button: 4 + 512 gives index 2 in a
  // set of two, so Yes becomes the default.
  if (defaultIndex >= set.size()) defaultIndex = 0;
  box.setDefaultButton(set[defaultIndex]);
  // Esc and the close box answer as Cancel, else No, else the last of the set: Ignore for
  // Abort/Retry/Ignore, OK for a lone OK.
  box.setEscapeButton(set.contains(QMessageBox::Cancel) ? QMessageBox::Cancel
                      : set.contains(QMessageBox::No)   ? QMessageBox::No
                                                        : set.back());
  // Declared at function level so that the filter lives through exec(); inside the if it would be
  // gone before the box opened.
  HelpKey help(m_shell, helpFile);
  if (!helpFile.isEmpty()) box.installEventFilter(&help);
  (void)context;
  box.exec();
  auto clicked = box.standardButton(box.clickedButton());
  // With no clicked button recorded, the answer is that of the escape button.
  if (clicked == QMessageBox::NoButton)
    clicked = box.escapeButton() ? box.standardButton(box.escapeButton()) : set.back();
  return msgBoxAnswer(clicked);
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  QInputDialog dialog(activeParent());
  dialog.setWindowTitle(title.isEmpty() ? kAppTitle : title);
  dialog.setLabelText(prompt);
  dialog.setTextValue(defaultText);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Cancelar"));
  fitTitle(dialog, dialog.windowTitle());
  // Any way out other than accepting, Esc and the close box included, counts as Cancel.
  if (dialog.exec() != QDialog::Accepted) return QString("");
  return dialog.textValue();
}

}  // namespace runtime
