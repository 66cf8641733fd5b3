// bench_page_turn --book=FOLDER [Google Benchmark flags]
//
// One click on the next arrow of the real main window (offscreen): the
// write-back check, the RTF of the page read into the page body, the
// picture decoded and shown, and the other bound boxes filled. Beside it,
// what Qt itself needs for the same content: QTextDocument::setHtml of each
// page body (converted to HTML once, before timing) and QImage decoding the
// same picture bytes. "page_turn_painted" also lets the window paint the
// new page, for information.
//
// bench_page_turn --large=FOLDER: the page turn to a page whose body is a
// long RTF document (page 2 of that book), until the body is read, laid out
// and painted; beside it, Qt's import of the same content as HTML into a
// shown text box of the same size, laid out and painted.

#include "book/database.h"
#include "book/error.h"
#include "book/recordset.h"
#include "main_window.h"
#include "quiet_dialogs.h"
#include "reader/ebview.h"
#include "rtf/rtf.h"
#include "runtime/data_control.h"
#include "runtime/image_box.h"
#include "runtime/rich_text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

QString g_folder;
QString g_large;

// Counts the paint events a widget receives.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
  ~PaintWatch() override { m_widget->removeEventFilter(this); }
  int paints() const { return m_paints; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_widget && event->type() == QEvent::Paint) ++m_paints;
    return false;
  }

 private:
  QWidget* m_widget;
  int m_paints = 0;
};

// Lays out the whole document of box and runs the event loop until box has
// painted it.
void layOutAndPaint(QTextEdit* box) {
  box->document()->documentLayout()->documentSize();  // the whole layout
  PaintWatch watch(box->viewport());
  box->viewport()->update();
  while (watch.paints() == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The longest time the event loop went without handling events while it
// is running: a timer that should fire every millisecond notes the gaps.
class StallMeter {
 public:
  StallMeter() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_clock.start();
    m_timer.start(1);
  }
  qint64 stop() {
    tick();
    m_timer.stop();
    return m_longest;
  }

 private:
  void tick() {
    const qint64 now = m_clock.elapsed();
    m_longest = std::max(m_longest, now - m_last);
    m_last = now;
  }
  QTimer m_timer;
  QElapsedTimer m_clock;
  qint64 m_last = 0;
  qint64 m_longest = 0;
};

// Runs the event loop until the page body has been read (in the background
// while the window goes on) and the box has painted once.
void waitUntilShown(bench::MainWindow& window) {
  runtime::RichTextBox* box = window.view()->RichTextBoxDocumento;
  PaintWatch watch(box->viewport());
  while (box->isLoading() || watch.paints() == 0)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The body of the main window's page read, then laid out and painted.
void waitForBody(bench::MainWindow& window) {
  runtime::RichTextBox* box = window.view()->RichTextBoxDocumento;
  while (box->isLoading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  layOutAndPaint(box);
}

struct Content {
  std::vector<QString> html;
  std::vector<QByteArray> pictures;
};

Content loadContent(const QString& folder) {
  Content content;
  auto db = book::Database::open(folder + QStringLiteral("/eBook.bkd"), book::Database::Access::ReadOnly);
  book::Recordset pages(db, QStringLiteral("Geral"));
  QTextDocument doc;
  while (pages.hasCurrent()) {
    const QString body = pages.field(QStringLiteral("Pagina")).toString();
    rtf::read(body.toLatin1(), &doc);
    content.html.push_back(doc.toHtml());
    content.pictures.push_back(pages.field(QStringLiteral("Imagem")).toByteArray());
    pages.moveNext();
  }
  return content;
}

void turn(benchmark::State& state, bool paint) {
  bench::MainWindow window(g_folder);
  for (auto _ : state) {
    if (!window.next()) {
      state.PauseTiming();
      window.first();
      state.ResumeTiming();
    }
    if (paint) QApplication::processEvents();
  }
  if (window.boxes() != 0) state.SkipWithError(qPrintable(window.dialogs().lastPrompt()));
}

void pageTurn(benchmark::State& state) { turn(state, false); }
void pageTurnPainted(benchmark::State& state) { turn(state, true); }

void qtImport(benchmark::State& state) {
  const Content content = loadContent(g_folder);
  QTextDocument doc;
  size_t i = 0;
  for (auto _ : state) {
    doc.setHtml(content.html[i]);
    QImage picture = QImage::fromData(content.pictures[i]);
    benchmark::DoNotOptimize(picture.constBits());
    if (++i == content.html.size()) i = 0;
  }
}

// The page turn as the reader sees it: the next page read, laid out and
// painted. Past the last page the window goes back to the first, untimed.
void turnShown(benchmark::State& state) {
  bench::MainWindow window(g_folder);
  waitForBody(window);
  for (auto _ : state) {
    if (!window.next()) {
      state.PauseTiming();
      window.first();
      waitForBody(window);
      state.ResumeTiming();
      continue;
    }
    waitForBody(window);
  }
  if (window.boxes() != 0) state.SkipWithError(qPrintable(window.dialogs().lastPrompt()));
}

// What Qt needs to show the same: each body's HTML set into a shown text box
// of the page body's size, laid out and painted, and the picture decoded
// and shown stretched in a label of the picture's size.
void qtShown(benchmark::State& state) {
  const Content content = loadContent(g_folder);
  QSize bodySize, pictureSize;
  {
    bench::MainWindow window(g_folder);
    bodySize = window.view()->RichTextBoxDocumento->size();
    pictureSize = window.view()->ImageFoto->size();
  }
  QWidget page;
  QTextEdit body(&page);
  body.setReadOnly(true);
  body.resize(bodySize);
  QLabel picture(&page);
  picture.setScaledContents(true);
  picture.setGeometry(QRect(QPoint(bodySize.width(), 0), pictureSize));
  page.resize(bodySize.width() + pictureSize.width(), std::max(bodySize.height(), pictureSize.height()));
  page.show();
  QCoreApplication::processEvents();
  size_t i = 0;
  for (auto _ : state) {
    body.setHtml(content.html[i]);
    picture.setPixmap(QPixmap::fromImage(QImage::fromData(content.pictures[i])));
    layOutAndPaint(&body);
    if (++i == content.html.size()) i = 0;
  }
}

void largeTurn(benchmark::State& state) {
  bench::MainWindow window(g_large);
  qint64 longest = 0, longestBack = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      StallMeter back;
      window.first();
      waitUntilShown(window);
      longestBack = std::max(longestBack, back.stop());
    }
    waitForBody(window);
    state.ResumeTiming();
    StallMeter meter;
    window.next();
    waitUntilShown(window);
    longest = std::max(longest, meter.stop());
    waitForBody(window);
  }
  state.counters["longest_stall_ms"] = double(longest);
  state.counters["longest_stall_back_ms"] = double(longestBack);
  // The body shown is the page's body, read in full.
  const QString shown = window.view()->RichTextBoxDocumento->document()->toPlainText();
  QTextDocument stored;
  rtf::read(window.view()->DataGeral->Recordset().field(QStringLiteral("Pagina")).toString().toLatin1(),
            &stored);
  if (window.boxes() != 0) state.SkipWithError(qPrintable(window.dialogs().lastPrompt()));
  if (shown.size() < 100'000 || shown != stored.toPlainText())
    state.SkipWithError("the large page body was not shown");
}

void largeQtImport(benchmark::State& state) {
  QString html;
  QSize size;
  {
    bench::MainWindow window(g_large);
    window.next();
    waitForBody(window);
    runtime::RichTextBox* box = window.view()->RichTextBoxDocumento;
    html = box->document()->toHtml();
    size = box->size();
  }
  QTextEdit box;
  box.resize(size);
  box.setReadOnly(true);
  box.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    box.clear();
    layOutAndPaint(&box);
    state.ResumeTiming();
    box.setHtml(html);
    layOutAndPaint(&box);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--book=", 0) == 0) {
      g_folder = QFileInfo(QString::fromStdString(arg.substr(7))).absoluteFilePath();
    } else if (arg.rfind("--large=", 0) == 0) {
      g_large = QFileInfo(QString::fromStdString(arg.substr(8))).absoluteFilePath();
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = int(rest.size());
  QApplication app(restCount, rest.data());
  benchmark::Initialize(&restCount, rest.data());
  auto isBook = [](const QString& folder) {
    return QFileInfo::exists(folder + QStringLiteral("/eBook.bkd"));
  };
  if ((g_folder.isEmpty() && g_large.isEmpty()) || (!g_folder.isEmpty() && !isBook(g_folder)) ||
      (!g_large.isEmpty() && !isBook(g_large))) {
    std::fprintf(stderr,
                 "usage: bench_page_turn [--book=FOLDER] [--large=FOLDER] (each holding eBook.bkd) "
                 "[benchmark flags]\n");
    return 2;
  }
  if (!g_folder.isEmpty()) {
    benchmark::RegisterBenchmark("page_turn/window", pageTurn)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("page_turn/qt_html_and_decode", qtImport)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("page_turn_painted/window", pageTurnPainted)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  }
  if (!g_folder.isEmpty()) {
    benchmark::RegisterBenchmark("page_turn_shown/window", turnShown)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("page_turn_shown/qt_shown", qtShown)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  }
  if (!g_large.isEmpty()) {
    benchmark::RegisterBenchmark("page_turn_large/window", largeTurn)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("page_turn_large/qt_html_shown", largeQtImport)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const book::Error& e) {
    std::fprintf(stderr, "bench_page_turn: %s\n", e.what());
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
