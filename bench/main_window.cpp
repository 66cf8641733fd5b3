/*
 * Starts the program on a folder's book and turns pages by clicking its own navigation buttons, so
 * a benchmark runs the handlers a reader's click would. The constructor enters the folder, builds
 * the program and checks that a page is showing; the destructor takes this down in reverse. The
 * memory figures come from the process's status file.
 */
#include "main_window.h"

#include "app/program.h"
#include "book/recordset.h"
#include "quiet_dialogs.h"
#include "reader/ebview.h"
#include "runtime/data_control.h"
#include "runtime/forms.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>

namespace bench {

MainWindow::MainWindow(const QString& bookFolder)
    : m_previousFolder(QDir::currentPath()), m_dialogs(std::make_unique<QuietDialogs>()) {
  if (!QDir::setCurrent(bookFolder)) {
    std::fprintf(stderr, "cannot enter %s\n", qPrintable(bookFolder));
    std::exit(1);
  }
  // The program gets a plain pointer to the dialogs. m_dialogs is declared before m_program, so it
  // is destroyed after it.
  m_program = std::make_unique<app::Program>(m_dialogs.get(), nullptr);
  m_view = qobject_cast<reader::EbView*>(m_program->forms().show(QStringLiteral("eBView")));
  QCoreApplication::processEvents();
  if (!m_view || !m_view->DataGeral->isOpen() || !m_view->DataGeral->Recordset().hasCurrent()) {
    std::fprintf(stderr, "the main window did not open on a page of %s/eBook.bkd: %s\n",
                 qPrintable(bookFolder), qPrintable(m_dialogs->lastPrompt()));
    std::exit(1);
  }
}

MainWindow::~MainWindow() {
  // The order matters: forms end while the program exists, deferred deletions run after it is
  // gone, and the folder is restored last.
  m_program->forms().end();
  m_program.reset();
  flushDeletes();
  QDir::setCurrent(m_previousFolder);
}

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

bool MainWindow::next() {
  // click() runs directly connected handlers before it returns, so the recordset can be asked at
  // once.
  m_view->DataGeral->nextButton()->click();
  return m_view->DataGeral->Recordset().hasCurrent();
}

void MainWindow::first() { m_view->DataGeral->firstButton()->click(); }

runtime::Forms& MainWindow::forms() const { return m_program->forms(); }

int MainWindow::boxes() const { return m_dialogs->boxes(); }

namespace {
long statusKiB(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  const QByteArray prefix = QByteArray(key) + ':';
  for (const QByteArray& line : status.readAll().split('\n')) {
    // For "VmRSS:   5120 kB" the prefix goes, the blanks are trimmed and the first part gives
    // 5120.
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
  }
  return 0;
}
}  // namespace

long residentKiB() { return statusKiB("VmRSS"); }
long peakResidentKiB() { return statusKiB("VmHWM"); }

}  // namespace bench
