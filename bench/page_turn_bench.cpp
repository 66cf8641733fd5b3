// bench_page_turn --book=FOLDER [Google Benchmark flags]
//
// One click on the next arrow of the real main window (offscreen): the
// write-back check, the RTF of the page read into the page body, the
// picture decoded and shown, and the other bound boxes filled. Beside it,
// what Qt itself needs for the same content: QTextDocument::setHtml of each
// page body (converted to HTML once, before timing) and QImage decoding the
// same picture bytes. "page_turn_painted" also lets the window paint the
// new page, for information.

#include "book/database.h"
#include "book/error.h"
#include "book/recordset.h"
#include "main_window.h"
#include "quiet_dialogs.h"
#include "rtf/rtf.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

QString g_folder;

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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--book=", 0) == 0) {
      g_folder = QFileInfo(QString::fromStdString(arg.substr(7))).absoluteFilePath();
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = int(rest.size());
  QApplication app(restCount, rest.data());
  benchmark::Initialize(&restCount, rest.data());
  if (g_folder.isEmpty() || !QFileInfo::exists(g_folder + QStringLiteral("/eBook.bkd"))) {
    std::fprintf(stderr, "usage: bench_page_turn --book=FOLDER (holding eBook.bkd) [benchmark flags]\n");
    return 2;
  }
  benchmark::RegisterBenchmark("page_turn/window", pageTurn)->UseRealTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("page_turn/qt_html_and_decode", qtImport)
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("page_turn_painted/window", pageTurnPainted)
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const book::Error& e) {
    std::fprintf(stderr, "bench_page_turn: %s\n", e.what());
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
