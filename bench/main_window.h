#pragma once

#include <QString>

#include <memory>

namespace app {
class Program;
}
namespace reader {
class EbView;
}
namespace runtime {
class Forms;
}

namespace bench {

class QuietDialogs;

// The program's main window, loaded and shown as the reader gets it, on the
// book "eBook.bkd" of a folder. The process's current folder is that folder
// while the object lives (the program opens the book by its relative name),
// and the previous one again afterwards.
class MainWindow {
 public:
  // Requires: a QApplication. bookFolder holds "eBook.bkd". Exits the
  // process with a message when the window does not open on a page.
  explicit MainWindow(const QString& bookFolder);
  ~MainWindow();

  reader::EbView* view() const { return m_view; }
  QuietDialogs& dialogs() const { return *m_dialogs; }
  runtime::Forms& forms() const;

  // One click on the next arrow of the navigation bar. When that stepped
  // past the last page, returns false: the window then shows no page.
  bool next();
  // Back to the first page by the first arrow.
  void first();
  // Messages shown so far (none when every page turned cleanly).
  int boxes() const;

 private:
  QString m_previousFolder;
  std::unique_ptr<QuietDialogs> m_dialogs;
  std::unique_ptr<app::Program> m_program;
  reader::EbView* m_view = nullptr;
};

// Deletes the forms unloaded so far, as the program's event loop does once
// the handler that unloaded them returns. An unload made outside any event
// loop, as a benchmark makes it, is otherwise never deleted: the hidden
// forms would pile up and slow every later form shown.
void flushDeletes();

// Resident memory of this process in KiB, from /proc/self/status: the
// current size (VmRSS) and the peak so far (VmHWM). 0 when unknown.
long residentKiB();
long peakResidentKiB();

}  // namespace bench
