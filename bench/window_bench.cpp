// bench_window --book=FOLDER [--book=FOLDER ...] [Google Benchmark flags]
//
// What the reader does on the real main window (offscreen), measured on
// every book given, so that bench/run can compare a large book with a small
// one: opening the main window as "Iniciar" does, showing each card screen
// (book card, summary, epilogue: each opens the book itself), the page
// count, the three searches (page number, chapter, sub-chapter, each for a
// page three quarters into the book) and the jump to the first marked page.
// Names are OPERATION/PAGES. Each operation runs through the handler that
// the window's own click runs, and counts as failed when it shows a box.

#include "book/error.h"
#include "main_window.h"
#include "page_content.h"
#include "quiet_dialogs.h"
#include "reader/bookmarks.h"
#include "reader/ebview.h"
#include "reader/search_panel.h"
#include "runtime/forms.h"
#include "runtime/option_button.h"
#include "runtime/text_box.h"
#include "screens/companion_openers.h"
#include "screens/screen_forms.h"

#include <QApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Book {
  QString folder;
  int pages = 0;
};

int pageCount(const QString& folder) {
  sqlite3* db = nullptr;
  const QByteArray path = QFile::encodeName(folder + QStringLiteral("/eBook.bkd"));
  int pages = 0;
  if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT max(NPag) FROM Geral", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      pages = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return pages;
}

void failOnBoxes(benchmark::State& state, const bench::MainWindow& window) {
  if (window.boxes() != 0) state.SkipWithError(qPrintable(window.dialogs().lastPrompt()));
}

// The main window opened and painted, as "Iniciar" opens it; closing it is
// not timed.
void openWindow(benchmark::State& state, const Book* b) {
  for (auto _ : state) {
    auto window = std::make_unique<bench::MainWindow>(b->folder);
    QApplication::processEvents();
    state.PauseTiming();
    const int boxes = window->boxes();
    window.reset();
    QApplication::processEvents();
    bench::flushDeletes();
    state.ResumeTiming();
    if (boxes != 0) state.SkipWithError("the main window showed a box");
  }
}

// A card screen shown and painted by its opener on the main window; its
// unload is not timed.
void cardScreen(benchmark::State& state, const Book* b, const QString& form,
                void (screens::CompanionOpeners::*opener)()) {
  bench::MainWindow window(b->folder);
  auto* openers = window.view()->findChild<screens::CompanionOpeners*>();
  if (!openers) {
    state.SkipWithError("no companion openers on the main window");
    return;
  }
  for (auto _ : state) {
    (openers->*opener)();
    QApplication::processEvents();
    state.PauseTiming();
    const bool shown = window.forms().isLoaded(form);
    window.forms().unload(form);
    QApplication::processEvents();
    bench::flushDeletes();
    state.ResumeTiming();
    if (!shown) state.SkipWithError(qPrintable(form + QStringLiteral(" did not open")));
  }
  failOnBoxes(state, window);
}

void count(benchmark::State& state, const Book* b) {
  bench::MainWindow window(b->folder);
  for (auto _ : state) {
    window.view()->BotLabelConta_Click();
    QApplication::processEvents();
  }
  if (window.view()->TotalPaginas != b->pages) state.SkipWithError("the count is wrong");
  failOnBoxes(state, window);
}

// One search as the reader makes it: the option, then the search command,
// the input box answered with `answer`. The page must be found.
void search(benchmark::State& state, const Book* b, runtime::OptionButton* reader::SearchPanel::*option,
            void (reader::SearchPanel::*optionClick)(), const QString& answer) {
  bench::MainWindow window(b->folder);
  window.dialogs().setAnswer(answer);
  reader::SearchPanel* panel = window.view()->searchPanel();
  panel->LabelPesquisa_Click();
  const auto found = [&] { return window.view()->TextNomeDoc->text() == bench::chapterOf(b->pages * 3 / 4); };
  for (auto _ : state) {
    (panel->*option)->setValue(true);
    (panel->*optionClick)();
    panel->BotaoPesquisa_Click();
    QApplication::processEvents();
    state.PauseTiming();
    const bool ok = found();
    state.ResumeTiming();
    if (!ok) state.SkipWithError(qPrintable(QStringLiteral("the search for %1 found nothing").arg(answer)));
  }
  failOnBoxes(state, window);
}

void bookmarkJump(benchmark::State& state, const Book* b) {
  bench::MainWindow window(b->folder);
  for (auto _ : state) {
    window.view()->bookmarks()->LabelGOMarca_Click();
    QApplication::processEvents();
  }
  failOnBoxes(state, window);
}

void registerAll(const Book* b) {
  const std::string pages = std::to_string(b->pages);
  auto add = [&](const std::string& name, std::function<void(benchmark::State&)> fn) {
    benchmark::RegisterBenchmark((name + "/" + pages).c_str(), std::move(fn))
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  };
  using reader::SearchPanel;
  using screens::CompanionOpeners;
  const int target = b->pages * 3 / 4;
  add("open", [b](benchmark::State& s) { openWindow(s, b); });
  add("card_ficha", [b](benchmark::State& s) {
    cardScreen(s, b, screens::kFichaAutor, &CompanionOpeners::LabelFicha_Click);
  });
  add("card_resumo",
      [b](benchmark::State& s) { cardScreen(s, b, screens::kResumo, &CompanionOpeners::LabelResumo_Click); });
  add("card_prefacio", [b](benchmark::State& s) {
    cardScreen(s, b, screens::kPrefacio, &CompanionOpeners::LabelPrefacio_Click);
  });
  add("count", [b](benchmark::State& s) { count(s, b); });
  add("search_num", [b, target](benchmark::State& s) {
    search(s, b, &SearchPanel::OptionNumPag, &SearchPanel::OptionNumPag_Click, QString::number(target));
  });
  add("search_cap", [b, target](benchmark::State& s) {
    search(s, b, &SearchPanel::OptionCapitulo, &SearchPanel::OptionCapitulo_Click, bench::chapterOf(target));
  });
  add("search_subcap", [b, target](benchmark::State& s) {
    search(s, b, &SearchPanel::OptionSubCapitulo, &SearchPanel::OptionSubCapitulo_Click,
           bench::subChapterOf(target));
  });
  add("bookmark_jump", [b](benchmark::State& s) { bookmarkJump(s, b); });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<char*> rest;
  std::vector<std::unique_ptr<Book>> books;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--book=", 0) == 0) {
      auto b = std::make_unique<Book>();
      b->folder = QFileInfo(QString::fromStdString(arg.substr(7))).absoluteFilePath();
      books.push_back(std::move(b));
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = int(rest.size());
  QApplication app(restCount, rest.data());
  benchmark::Initialize(&restCount, rest.data());
  if (books.empty()) {
    std::fprintf(stderr, "usage: bench_window --book=FOLDER [--book=FOLDER ...] [benchmark flags]\n");
    return 2;
  }
  for (const auto& b : books) {
    b->pages = pageCount(b->folder);
    if (b->pages < 4) {
      std::fprintf(stderr, "bench_window: %s/eBook.bkd has too few pages\n", qPrintable(b->folder));
      return 2;
    }
    registerAll(b.get());
  }
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const book::Error& e) {
    std::fprintf(stderr, "bench_window: %s\n", e.what());
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
