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
#include "support/window_test.h"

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

class WindowTest : public testing_support::MainWindowTest {
 protected:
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
  void openIn(const QString& folder) override {
    startIn(folder);
    takeWindow(forms->show(QStringLiteral("eBView")));
  }
  void close() {
    forms.reset();
    view = nullptr;
    flushDeletes();
  }
  void closeWindow() override { close(); }

 public:
  // A left click through the window at the centre of control, which the
  // reader can see.
  void click(QWidget* control) override {
    ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
    clickAt(control, control->rect().center());
  }
  // The unload of the window through the form run time, which leaves the
  // page too.
  void unloadWindow() { EXPECT_TRUE(forms->unload(QStringLiteral("eBView"))); }

 protected:
  QVariant storedNote(int position) const {
    return book.value(QStringLiteral("Geral"), position, "NotasAutor");
  }

  std::unique_ptr<runtime::Forms> forms;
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
