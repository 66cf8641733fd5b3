// bench_memory FOLDER: opens the main window on FOLDER/eBook.bkd, then pages
// through the whole book with the next arrow, letting the window paint each
// page. Prints one JSON line: the pages turned, the resident memory after
// the first page, and the peak and current resident memory at the end
// (KiB).

#include "main_window.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_memory FOLDER (holding eBook.bkd)\n");
    return 2;
  }
  const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  long first = 0;
  long peak = 0;
  long last = 0;
  int pages = 1;
  int boxes = 0;
  {
    bench::MainWindow window(folder);
    QApplication::processEvents();
    first = bench::residentKiB();
    while (window.next()) {
      QApplication::processEvents();
      ++pages;
    }
    QApplication::processEvents();
    peak = bench::peakResidentKiB();
    last = bench::residentKiB();
    boxes = window.boxes();
  }
  std::printf(
      "{\"pages\": %d, \"first_rss_kib\": %ld, \"peak_rss_kib\": %ld, \"end_rss_kib\": %ld, \"boxes\": %d}\n",
      pages, first, peak, last, boxes);
  return boxes == 0 ? 0 : 1;
}
