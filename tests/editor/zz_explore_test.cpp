/*
 * Runs the whole program on a temporary book through three unusual situations and prints what
 * happens with qDebug; the output is meant to be read, as nothing is asserted. Each test makes the
 * book's folder the current one, builds the program in an inner block, works the editor with mouse
 * clicks and ends the forms before the block closes. Deferred deletions are then carried out and
 * the former folder is restored.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>
#include "app/program.h"
#include "editor/editor.h"
#include "editor/import_panel.h"
#include "reader/ebview.h"
#include "runtime/file_lists.h"
#include "runtime/forms.h"
#include "runtime/paths.h"
#include "runtime/shell.h"
#include "editor_host.h"

namespace {
// Stands in for the system shell: no request starts anything, and each gets the same answer, 2.
class NoShell2 : public runtime::Shell {
 public:
  std::optional<qint32> shellExecute(const QString&, const QString&, const QString&, const QString&, int) override { return 2; }
};
}

TEST(Explore, NewPageWithABadTypedNumber) {
  // The current folder belongs to the whole process, so it is kept here and put back at the end;
  // otherwise later tests would run inside this book's folder.
  QString previous = QDir::currentPath();
  TempBook book;
  for (int k = 1; k <= 3; ++k) book.addPage({.NPag = k, .Capitulo = QString("Capítulo %1").arg(k)});
  QDir::setCurrent(book.dir());
  // Declared outside the inner block because the program receives pointers to them, so they have
  // to outlive it.
  testing_support::ScriptedDialogs dialogs; NoShell2 shell; editor_test::FixedClock clock;
  {
    app::Program program(&dialogs, &shell, &clock);
    // The cast is not checked, so the form shown under this name must really be an EbView.
    auto* view = static_cast<reader::EbView*>(program.forms().show("eBView"));
    auto* ed = view->findChild<editor::Editor*>();
    view->DataGeral->nextButton()->click();  // page 2
    ed->cmdAdd->show();
    QTest::mouseClick(ed->cmdAdd, Qt::LeftButton);
    view->TextNomeDoc->setText("Mudado");
    view->TextDataEntrada->setText("01-02-2020");
    view->TextDataEntrega->setText("03-04-2021");
    // This first save has to succeed: a good save brings cmdNova into view, and the last click
    // needs it there.
    QTest::mouseClick(ed->cmdUpdate, Qt::LeftButton);
    QTest::mouseClick(ed->cmdAdd, Qt::LeftButton);
    // Not a number, and not saved either: the new-page command is pressed while this text is still
    // waiting in the box.
    view->TextNumDoc->setText("abc");
    QTest::mouseClick(ed->cmdNova, Qt::LeftButton);
    qDebug() << dialogs.titles() << dialogs.prompts();
    for (int i = 0; i < book.rowCount("Geral"); ++i)
      qDebug() << book.value("Geral", i, "NPag") << book.value("Geral", i, "Capitulo");
    program.forms().end();
  }
  // No event loop runs here, so objects handed to deleteLater would stay alive. This call deletes
  // them before the book and the dialogs go out of scope.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QDir::setCurrent(previous);
}

TEST(Explore, PictureImportPastTheLastPage) {
  QString previous = QDir::currentPath();
  TempBook book;
  for (int k = 1; k <= 2; ++k) book.addPage({.NPag = k, .Capitulo = QString("Capítulo %1").arg(k)});
  QDir::setCurrent(book.dir());
  QImage image(8, 6, QImage::Format_RGB32); image.fill(Qt::red); image.save(book.dir() + "/foto.bmp", "BMP");
  testing_support::ScriptedDialogs dialogs; NoShell2 shell; editor_test::FixedClock clock;
  {
    app::Program program(&dialogs, &shell, &clock);
    auto* view = static_cast<reader::EbView*>(program.forms().show("eBView"));
    auto* ed = view->findChild<editor::Editor*>();
    ed->cmdAdd->show();
    QTest::mouseClick(ed->cmdAdd, Qt::LeftButton);
    view->DataGeral->lastButton()->click();
    // One step beyond the last page, so the import below starts with no current row.
    view->DataGeral->nextButton()->click();
    auto* p = ed->importPanel();
    p->Dir2->setPath(book.dir());
    // Selecting a file in the list is what sets off the import; no button is pressed.
    p->File2->setCurrentRow(0);
    qDebug() << "after import" << dialogs.titles() << dialogs.prompts();
    view->DataGeral->previousButton()->click();
    qDebug() << "after prev" << dialogs.titles() << dialogs.prompts();
    QTest::mouseClick(ed->cmdRefresh, Qt::LeftButton);
    qDebug() << "after refresh" << dialogs.titles() << dialogs.prompts() << view->DataGeral->hasPendingChange();
    // False would mean that the view refused to close.
    bool closed = view->close();
    qDebug() << "closed" << closed << dialogs.prompts();
    program.forms().end();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QDir::setCurrent(previous);
}

TEST(Explore, WhatLiesOnTop) {
  QString previous = QDir::currentPath();
  TempBook book;
  for (int k = 1; k <= 2; ++k) book.addPage({.NPag = k, .Capitulo = QString("Capítulo %1").arg(k)});
  QDir::setCurrent(book.dir());
  testing_support::ScriptedDialogs dialogs; NoShell2 shell; editor_test::FixedClock clock;
  {
    app::Program program(&dialogs, &shell, &clock);
    auto* view = static_cast<reader::EbView*>(program.forms().show("eBView"));
    auto* ed = view->findChild<editor::Editor*>();
    ed->cmdAdd->show();
    QTest::mouseClick(ed->cmdAdd, Qt::LeftButton);
    QWidget* f = view->frame();
    // The search goes down through all levels, so the parent test below keeps only direct children
    // of the frame and of the image list panel.
    for (QWidget* w : f->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      QWidget* parent = w->parentWidget();
      if (parent != f && parent != ed->importPanel()->SSPanelListaImagens) continue;
      const QRect r = w->geometry();
      // Geometry and childAt both use the parent's coordinates. A widget at (10, 20) of size 100
      // by 30 is probed at (59, 34), (13, 23) and (106, 46).
      for (QPoint p : {r.center(), r.topLeft() + QPoint(3, 3), r.bottomRight() - QPoint(3, 3)}) {
        // childAt returns the deepest widget at the point, so the loop climbs to the direct child
        // of the parent. Without that, a widget with children would be reported as covered by its
        // own content.
        QWidget* top = parent->childAt(p);
        while (top && top->parentWidget() != parent) top = top->parentWidget();
        if (top != w) qDebug() << w->objectName() << "covered at" << p << "by" << (top ? top->objectName() : "none");
      }
    }
    program.forms().end();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QDir::setCurrent(previous);
}
