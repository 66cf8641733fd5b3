#pragma once

// The real main window and entry screen as the reading-side tests use them:
// the two forms registered on a form run time with scripted dialogs, in the
// folder of a temporary book, and a book of four pages with chapters,
// notes, a marked page, bitmap pictures and RTF bodies.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

#include "book/recordset.h"
#include "reader/ebview.h"
#include "reader/entry_screen.h"
#include "reader/tips.h"
#include "runtime/data_control.h"
#include "runtime/forms.h"
#include "runtime/image_box.h"
#include "runtime/rich_text_box.h"
#include "runtime/text_area.h"
#include "runtime/text_box.h"
#include "support/pictures.h"
#include "support/printers.h"
#include "support/scripted_dialogs.h"
#include "support/temp_book.h"

namespace ebview_test {

// The bytes of a BMP file of one colour.
inline QByteArray bmpBytes(int width, int height, QColor color) {
  return testing_support::solidBitmap(width, height, color);
}

inline QByteArray rtfBody(const QString& text) {
  return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + text.toLatin1() + "\\par}";
}

// Four pages whose stored order (NPag 1, 2, 3, 4) differs from the order of
// the chapter index CAP (3 "Abertura", 4 "Bodrana", 2 "Meio", 1 "Zénite").
inline QList<PageRow> fourPages() {
  QList<PageRow> pages;
  const char* chapters[] = {"Zénite", "Meio", "Abertura", "Bodrana"};
  const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  for (int n = 1; n <= 4; ++n) {
    PageRow p;
    p.NPag = n;
    p.Capitulo = QString::fromUtf8(chapters[n - 1]);
    p.SubCapitulo = QStringLiteral("Secção %1").arg(n);
    p.ValorObra = QStringLiteral("Valor %1").arg(n);
    p.NotasAutor = QStringLiteral("nota %1").arg(n);
    p.Imagem = bmpBytes(8 + n, 6 + n, colors[n - 1]);
    p.Pagina = rtfBody(QStringLiteral("Texto da pagina %1").arg(n));
    if (n == 3) p.Marca = QStringLiteral("S");
    pages << p;
  }
  return pages;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { m_previous = QDir::currentPath(); }
  void TearDown() override {
    close();
    QDir::setCurrent(m_previous);
  }

  // The form run time of the program's two reading forms, in folder.
  void startIn(const QString& folder) {
    QDir::setCurrent(folder);
    runtime::Services s;
    s.dialogs = &dialogs;
    forms = std::make_unique<runtime::Forms>(s);
    forms->registerForm(QStringLiteral("PainelEntrada"),
                        [](const runtime::Services& s) { return new reader::EntryScreen(s); });
    forms->registerForm(QStringLiteral("eBView"), [](const runtime::Services& s) {
      auto* view = new reader::EbView(s);
      // The reading side alone, finished as the program's composition
      // finishes the window: stacked, and its tips hooked.
      view->restack();
      reader::applyTips(view, view->LabelInfo);
      return view;
    });
  }
  // Writes the pages, enters the book's folder and opens the main window.
  void openWith(const QList<PageRow>& pages) {
    for (const PageRow& p : pages) ids << book.addPage(p);
    openIn(book.dir());
  }
  void openIn(const QString& folder) {
    startIn(folder);
    view = static_cast<reader::EbView*>(forms->show(QStringLiteral("eBView")));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  }
  void close() {
    forms.reset();
    view = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // A left click through the window at the centre of control: the click
  // goes to whatever lies on top there, as for the reader.
  void click(QWidget* control) {
    ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(window, control->rect().center()));
    QCoreApplication::processEvents();
  }

 public:
  // The moves that leave a page, by the reader's clicks (and the unload of
  // the window through the form run time).
  void nextArrow() { click(view->DataGeral->nextButton()); }
  void previousArrow() { click(view->DataGeral->previousButton()); }
  void count() { click(view->BotLabelConta); }
  void repaginate() { click(view->BotRepaginar); }
  void unloadWindow() { EXPECT_TRUE(forms->unload(QStringLiteral("eBView"))); }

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
  QVariant storedNote(int position) const {
    return book.value(QStringLiteral("Geral"), position, "NotasAutor");
  }

  QString m_previous;
  TempBook book;
  QList<qint64> ids;
  testing_support::ScriptedDialogs dialogs;
  std::unique_ptr<runtime::Forms> forms;
  reader::EbView* view = nullptr;
};

// A box as expected: prompt, buttons value, title.
struct Box {
  QString prompt;
  int buttons;
  QString title;
};

inline ::testing::AssertionResult boxesAre(const QList<testing_support::ShownBox>& shown,
                                           const QList<Box>& expected) {
  QStringList got;
  for (const auto& b : shown) got << QStringLiteral("[%1|%2|%3]").arg(b.prompt).arg(b.buttons).arg(b.title);
  bool same = shown.size() == expected.size();
  for (int i = 0; same && i < shown.size(); ++i)
    same = shown[i].kind == testing_support::ShownBox::Message && shown[i].prompt == expected[i].prompt &&
           shown[i].buttons == expected[i].buttons && shown[i].title == expected[i].title;
  if (same) return ::testing::AssertionSuccess();
  QStringList want;
  for (const auto& b : expected)
    want << QStringLiteral("[%1|%2|%3]").arg(b.prompt).arg(b.buttons).arg(b.title);
  return ::testing::AssertionFailure()
         << "boxes " << got.join(' ').toStdString() << ", expected " << want.join(' ').toStdString();
}

}  // namespace ebview_test
