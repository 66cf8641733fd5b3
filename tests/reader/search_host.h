#pragma once

// The main window as the bookmark, search and tip tests use it: opened
// through the form run time in a temporary book folder, with scripted
// dialogs, and the helpers that click, hover and read its state.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "book/recordset.h"
#include "ebview_support.h"
#include "reader/bookmarks.h"
#include "reader/ebview.h"
#include "reader/search_panel.h"
#include "reader/tips.h"
#include "runtime/data_control.h"
#include "runtime/text_box.h"
#include "support/printers.h"
#include "support/scripted_dialogs.h"
#include "support/temp_book.h"

namespace reader_test {

using View = reader::EbView;

// One page of the test books; null fields hold no value.
inline PageRow page(int npag, const QString& chapter, const QString& sub, const QVariant& mark = QVariant(),
                    const QString& note = QString()) {
  PageRow p;
  p.NPag = npag;
  p.Capitulo = chapter;
  p.SubCapitulo = sub;
  p.Marca = mark;
  if (!note.isNull()) p.NotasAutor = note;
  return p;
}

// A book with six pages whose stored order (NPag 3, 1, 4, 2, 5, 6) differs
// from the order of every index:
//   Num      1 2 3 4 5 6
//   CAP      4 (Abertura) 3 (Bodrana) 1 2 (Capítulo Um) 6 (Por: Capitulo.) 5 (Zeta)
//   SubCAP   2 (A chegada) 1 (A partida) 3 (O Livro) 6 (Por: Sub Capitulo.) 4 5 (Sub comum)
inline QList<PageRow> sixPages() {
  return {
      page(3, "Bodrana", "O Livro", QVariant(), "nota da página 3"),
      page(1, "Capítulo Um", "A partida", QVariant(), "nota da página 1"),
      page(4, "Abertura", "Sub comum"),
      page(2, "Capítulo Um", "A chegada"),
      page(5, "Zeta", "Sub comum"),
      page(6, "Por: Capitulo.", "Por: Sub Capitulo."),
  };
}

// The main window of the reading side (ebview_test::WindowTest), with the
// bookmark commands, the search panel and the pointer.
class ViewTest : public ebview_test::WindowTest {
 protected:
  reader::Bookmarks& marks() { return *view->bookmarks(); }
  reader::SearchPanel& panel() { return *view->searchPanel(); }
  QString index() { return rs().index(); }

 public:
  // A left click through the window near the left edge of control, where
  // an option button has its circle.
  void click(QWidget* control) override { click(control, QPoint(-1, -1)); }

 protected:
  // A left click through the window at a point of control (by default
  // near its left edge): the click goes to whatever lies on top there, as
  // for the reader.
  void click(QWidget* control, QPoint at) {
    ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
    if (at.x() < 0) at = QPoint(qMin(6, control->width() / 2), control->height() / 2);
    clickAt(control, at);
  }

  // Moves the pointer to a point of control, through the window, so that
  // the event goes to whatever lies there.
  void hover(QWidget* control, QPoint at = QPoint(-1, -1)) {
    if (at.x() < 0) at = control->rect().center();
    const QPoint inWindow = control->mapTo(view, at);
    QTest::mouseMove(view->windowHandle(), inWindow);
    QCoreApplication::processEvents();
  }
};

// A box as expected: kind, prompt, buttons value, title (and default text
// of an input box).
struct Box {
  testing_support::ShownBox::Kind kind;
  QString prompt;
  int buttons;
  QString title;
  QString defaultText;
};

inline ::testing::AssertionResult boxesAre(const QList<testing_support::ShownBox>& shown,
                                           const QList<Box>& expected) {
  if (shown.size() != expected.size()) {
    QStringList got;
    for (const auto& b : shown) got << QStringLiteral("[%1|%2|%3]").arg(b.prompt).arg(b.buttons).arg(b.title);
    return ::testing::AssertionFailure() << "expected " << expected.size() << " boxes, got " << shown.size()
                                         << ": " << got.join(' ').toStdString();
  }
  for (int i = 0; i < shown.size(); ++i) {
    const auto& s = shown[i];
    const auto& e = expected[i];
    if (s.kind != e.kind || s.prompt != e.prompt || s.buttons != e.buttons || s.title != e.title ||
        (e.kind == testing_support::ShownBox::Input && s.defaultText != e.defaultText))
      return ::testing::AssertionFailure()
             << "box " << i << ": got [" << s.prompt.toStdString() << "|" << s.buttons << "|"
             << s.title.toStdString() << "|" << s.defaultText.toStdString() << "], expected ["
             << e.prompt.toStdString() << "|" << e.buttons << "|" << e.title.toStdString() << "|"
             << e.defaultText.toStdString() << "]";
  }
  return ::testing::AssertionSuccess();
}

inline Box message(const QString& prompt, int buttons, const QString& title) {
  return Box{testing_support::ShownBox::Message, prompt, buttons, title, QString()};
}
inline Box input(const QString& defaultText) {
  return Box{testing_support::ShownBox::Input, QStringLiteral("Digite a palavra ou frase a encontrar."), 0,
             QStringLiteral("Pesquisa activa"), defaultText};
}

}  // namespace reader_test
