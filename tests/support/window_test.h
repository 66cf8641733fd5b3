#pragma once

// What every test of the real main window stands on: a temporary book,
// scripted dialogs, the window once open, and the reader's ways of working
// it. Each fixture opens the window its own way (openIn) and says where a
// click of the reader's lands (click). The including test links the reader.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QWindow>

#include "book/recordset.h"
#include "reader/ebview.h"
#include "runtime/data_control.h"
#include "runtime/text_area.h"
#include "runtime/text_box.h"
#include "support/scripted_dialogs.h"
#include "support/temp_book.h"

namespace testing_support {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { m_previous = QDir::currentPath(); }
  void TearDown() override {
    closeWindow();
    QDir::setCurrent(m_previous);
  }

  // Enters folder and opens the main window into view.
  virtual void openIn(const QString& folder) = 0;
  // Closes the window and what opened it; view is null after.
  virtual void closeWindow() = 0;

  // Writes the pages, enters the book's folder and opens the window.
  void openWith(const QList<PageRow>& pages) {
    for (const PageRow& p : pages) ids << book.addPage(p);
    openIn(book.dir());
  }

  // Takes the window just shown as view, once it is exposed on the screen.
  void takeWindow(QWidget* shown) {
    view = qobject_cast<reader::EbView*>(shown);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  }

  static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // A left click through the window at the point at of control: the click
  // goes to whatever lies on top there, as for the reader.
  static void clickAt(QWidget* control, QPoint at) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->mapTo(window, at));
    QCoreApplication::processEvents();
  }

 public:
  // A click of the reader's on control, where the fixture says it lands.
  virtual void click(QWidget* control) = 0;

  // The moves that leave a page, by the reader's clicks.
  void nextArrow() { click(view->DataGeral->nextButton()); }
  void previousArrow() { click(view->DataGeral->previousButton()); }
  void count() { click(view->BotLabelConta); }
  void repaginate() { click(view->BotRepaginar); }

 protected:
  // Types text into the notes box as the reader does (replacing its text).
  void typeNote(const QString& text) {
    view->TextObs->setFocus();
    view->TextObs->selectAll();
    QTest::keyClicks(view->TextObs, text);
  }

  // The page on show, as its number box shows it ("" with no current row).
  QString npag() const { return view->TextNumDoc->Text(); }
  book::Recordset& rs() { return view->DataGeral->Recordset(); }

  QString m_previous;
  TempBook book;
  QList<qint64> ids;
  ScriptedDialogs dialogs;
  reader::EbView* view = nullptr;
};

}  // namespace testing_support
