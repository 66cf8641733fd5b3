#pragma once

// What the companion screen tests share: a book in its own temporary folder
// made current for the test, scripted dialogs, the form run time with the
// companion forms registered, and a main window stand-in "eBView" that
// carries the companion openers on its frame, a page table and a notes box,
// composed as the program composes the real one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "runtime/data_control.h"
#include "runtime/form.h"
#include "runtime/forms.h"
#include "runtime/placement.h"
#include "runtime/services/services.h"
#include "runtime/services/shell.h"
#include "runtime/text_area.h"
#include "screens/companion_openers.h"
#include "screens/screen_forms.h"
#include "support/printers.h"
#include "support/scripted_dialogs.h"
#include "support/temp_book.h"

namespace screens_test {

// The main window as far as the companion screens see it: the frame
// PainelEntrada with the openers built on it, the page table DataGeral and
// the notes box TextObs bound to NotasAutor.
class MainWindowStandIn : public runtime::Form {
 public:
  explicit MainWindowStandIn(const runtime::Services& s, int* unloads)
      : Form(s, "eBView"), m_unloads(unloads) {
    setFormGeometry({45, 330, 11925, 8595});
    PainelEntrada = new QFrame(this);
    PainelEntrada->setObjectName("PainelEntrada");
    runtime::place(PainelEntrada, {0, -60, 11925, 8655});
    DataGeral = new runtime::DataControl(this, PainelEntrada, "DataGeral", s.dialogs);
    DataGeral->setRecordSource("Geral");
    runtime::place(DataGeral, {5010, 6825, 6000, 300});
    TextObs = new runtime::TextArea(PainelEntrada, "TextObs");
    runtime::place(TextObs, {5415, 7590, 5625, 690});
    DataGeral->bind(TextObs, "NotasAutor");
    openers = new screens::CompanionOpeners(PainelEntrada, services());
  }
  void Form_Unload(int& cancel) override {
    ++*m_unloads;
    openers->eBView_Unload(cancel);
  }

  QFrame* PainelEntrada;
  runtime::DataControl* DataGeral;
  runtime::TextArea* TextObs;
  screens::CompanionOpeners* openers;

 private:
  int* m_unloads;
};

inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A left click in the middle of a control, with optional modifiers.
inline void click(QWidget* control, Qt::KeyboardModifiers modifiers = {}) {
  QTest::mouseClick(control, Qt::LeftButton, modifiers, control->rect().center());
}

// The pointer moving over a control (or a bare spot of a form) at pos.
inline void hover(QWidget* surface, QPoint pos) {
  QMouseEvent move(QEvent::MouseMove, QPointF(pos), surface->mapToGlobal(QPointF(pos)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &move);
}

// The fixture: the book's folder is current for the length of the test.
class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(book.dir()));
    runtime::Services s;
    s.dialogs = &dialogs;
    s.shell = &shell;
    forms = std::make_unique<runtime::Forms>(s);
    screens::registerForms(*forms);
    forms->registerForm(
        "eBView", [this](const runtime::Services& s) { return new MainWindowStandIn(s, &mainUnloads); });
  }
  void TearDown() override {
    forms.reset();
    flushDeletes();
    QDir::setCurrent(m_previous);
  }

  MainWindowStandIn* showMain() { return static_cast<MainWindowStandIn*>(forms->show("eBView")); }
  screens::CompanionOpeners* openers() {
    return static_cast<MainWindowStandIn*>(forms->find("eBView"))->openers;
  }
  template <class T>
  T* form(const QString& name) {
    return dynamic_cast<T*>(forms->find(name));
  }

  TempBook book;
  testing_support::ScriptedDialogs dialogs;
  runtime::XdgShell shell;
  std::unique_ptr<runtime::Forms> forms;
  int mainUnloads = 0;

 private:
  QString m_previous;
};

}  // namespace screens_test
