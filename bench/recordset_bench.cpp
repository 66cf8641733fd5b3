// bench_recordset --book=PATH [--book=PATH ...] [Google Benchmark flags]
//
// Each recordset operation of the page table, measured on every book given,
// beside the same work done by one bare prepared SQLite statement on the
// same connection: next and previous in stored order and in CAP order, Seek
// on Num and on CAP, MoveLast with RecordCount, and storing a note (through
// the recordset's Edit/SetField/Update and through the data control's
// UpdateRecord). Names are OPERATION/SIDE/PAGES, SIDE being "recordset",
// "datacontrol" or "bare".

#include "bare_row.h"
#include "book/database.h"
#include "book/error.h"
#include "book/recordset.h"
#include "page_content.h"
#include "quiet_dialogs.h"
#include "runtime/data_control.h"
#include "runtime/text_area.h"

#include <QApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Start values for the strict rowid comparisons below. SQLite rowids are signed 64-bit numbers, so
// "rowid > kMinId" takes in the first row and "rowid < kMaxId" the last one.
constexpr long long kMinId = std::numeric_limits<long long>::min();
constexpr long long kMaxId = std::numeric_limits<long long>::max();

// One book under test, filled in by main before any benchmark runs and only read afterwards.
// chapterKeys and chapterUtf8 hold the same line at the same position, so the bare side spends no
// measured time on converting text.
struct Book {
  QString path;
  int pages = 0;
  std::shared_ptr<book::Database> db;
  std::vector<long long> pageKeys;   // page numbers in a scattered order
  std::vector<QString> chapterKeys;  // chapter lines in a scattered order
  std::vector<std::string> chapterUtf8;
};

// Gives the bare reads one common column list, so they all fetch the same columns. capBare and
// sameOrder take column(2) of it as the CAP key.
std::string sql(const std::string& where) {
  return std::string("SELECT ") + bench::BareRow::kColumns + " FROM Geral " + where;
}

// CAP order is the key first and the rowid among equal keys. With rows (A,1), (A,5) and (B,2), the
// same-key statement leads from (A,1) to (A,5); there it finds nothing more and the other-key one
// gives (B,2).
const char* kCapSameNext = "WHERE Capitulo COLLATE BOOKCI = ?1 AND rowid > ?2 ORDER BY rowid LIMIT 1";
const char* kCapOtherNext =
    "WHERE Capitulo COLLATE BOOKCI > ?1 ORDER BY Capitulo COLLATE BOOKCI, rowid LIMIT 1";
// Going back, both sort directions turn round. From (B,2) the other-key statement must give (A,5),
// the last row of key A, hence the descending rowid there too.
const char* kCapSamePrevious =
    "WHERE Capitulo COLLATE BOOKCI = ?1 AND rowid < ?2 ORDER BY rowid DESC LIMIT 1";
const char* kCapOtherPrevious =
    "WHERE Capitulo COLLATE BOOKCI < ?1 ORDER BY Capitulo COLLATE BOOKCI DESC, rowid DESC LIMIT 1";

// SQLITE_TRANSIENT makes SQLite take its own copy, so the caller may change the string while it is
// still bound, as capBare does with its key after every step.
void bindUtf8(sqlite3_stmt* s, int index, const std::string& text) {
  sqlite3_bind_text(s, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// Without an index name the recordset keeps its stored order and is left where its constructor put
// it. With one it is moved to the first row of that order, which sameOrder relies on.
std::unique_ptr<book::Recordset> recordset(const Book& b, const QString& index = QString()) {
  auto rs = std::make_unique<book::Recordset>(b.db, QStringLiteral("Geral"));
  if (!index.isEmpty()) {
    rs->setIndex(index);
    rs->moveFirst();
  }
  return rs;
}

// Steps through the book with step from the restart end (restart also runs
// first); at the far end it starts over, untimed.
void walk(benchmark::State& state, book::Recordset& rs, void (book::Recordset::*step)(),
          void (book::Recordset::*restart)()) {
  (rs.*restart)();
  // The step that runs off the end is timed like the others; only the restart is left out. The
  // benchmark count is therefore one more than the rows stepped to in each full pass.
  for (auto _ : state) {
    (rs.*step)();
    if (!rs.hasCurrent()) {
      state.PauseTiming();
      (rs.*restart)();
      state.ResumeTiming();
    }
  }
}

// --- stored order ----------------------------------------------------------

void nextStoredRecordset(benchmark::State& state, const Book* b) {
  // The temporary recordset lives until the whole call expression ends, so the reference walk
  // holds stays valid throughout.
  walk(state, *recordset(*b), &book::Recordset::moveNext, &book::Recordset::moveFirst);
}

void nextStoredBare(benchmark::State& state, const Book* b) {
  // The rowid of the last row is the whole position: each step looks for the nearest greater one.
  // A fetch that finds nothing takes one iteration, as in walk, and sends the position back to the
  // start.
  bench::BareRow next(b->db->handle(), sql("WHERE rowid > ?1 ORDER BY rowid LIMIT 1"));
  long long id = kMinId;
  for (auto _ : state) {
    sqlite3_bind_int64(next.statement(), 1, id);
    if (next.fetch()) {
      id = next.id();
    } else {
      id = kMinId;
    }
  }
}

void previousStoredRecordset(benchmark::State& state, const Book* b) {
  walk(state, *recordset(*b), &book::Recordset::movePrevious, &book::Recordset::moveLast);
}

void previousStoredBare(benchmark::State& state, const Book* b) {
  bench::BareRow previous(b->db->handle(), sql("WHERE rowid < ?1 ORDER BY rowid DESC LIMIT 1"));
  long long id = kMaxId;
  for (auto _ : state) {
    sqlite3_bind_int64(previous.statement(), 1, id);
    id = previous.fetch() ? previous.id() : kMaxId;
  }
}

// --- CAP order ---------------------------------------------------------------

void nextCapRecordset(benchmark::State& state, const Book* b) {
  walk(state, *recordset(*b, QStringLiteral("CAP")), &book::Recordset::moveNext, &book::Recordset::moveFirst);
}

// The steps in CAP order as bare statements do them at best: the next row
// with the same key, else the first row of the next key; each statement
// returns the whole row.
struct CapSteps {
  // The initialisers read the parameter forward, not the member of that name, which is declared
  // last and so is set after both statements.
  CapSteps(sqlite3* db, bool forward)
      : sameKey(db, sql(forward ? kCapSameNext : kCapSamePrevious)),
        otherKey(db, sql(forward ? kCapOtherNext : kCapOtherPrevious)),
        forward(forward) {}
  // From (key, id); false past the end of the order.
  bool step(const std::string& key, long long id) {
    bindUtf8(sameKey.statement(), 1, key);
    sqlite3_bind_int64(sameKey.statement(), 2, id);
    if (sameKey.fetch()) {
      row = &sameKey;
      return true;
    }
    // Reached only when no row with this key is left. The id is not bound, since the nearest row
    // of the neighbouring key is wanted whatever its rowid.
    bindUtf8(otherKey.statement(), 1, key);
    if (otherKey.fetch()) {
      row = &otherKey;
      return true;
    }
    return false;
  }
  bench::BareRow sameKey;
  bench::BareRow otherKey;
  // The statement that gave the latest row. Null until a step succeeds, and left as it was by a
  // step that returns false, so read it only after true.
  bench::BareRow* row = nullptr;
  bool forward;
};

void capBare(benchmark::State& state, const Book* b, bool forward) {
  CapSteps steps(b->db->handle(), forward);
  // The ends of the order: before the lowest key and after the highest.
  const std::string low;
  // Going backward starts from this key with kMaxId: the first step tries rows with this very key,
  // then those that sort below it.
  const std::string high(8, '\x7f');
  std::string key = forward ? low : high;
  long long id = forward ? kMinId : kMaxId;
  for (auto _ : state) {
    if (steps.step(key, id)) {
      // Key and id are both copied out before the next step runs the statements again. Together
      // they are the position: the id alone would not tell where the row lies in CAP order.
      key = steps.row->column(2);
      id = steps.row->id();
    } else {
      key = forward ? low : high;
      id = forward ? kMinId : kMaxId;
    }
  }
}

void nextCapBare(benchmark::State& state, const Book* b) { capBare(state, b, true); }
void previousCapBare(benchmark::State& state, const Book* b) { capBare(state, b, false); }

void previousCapRecordset(benchmark::State& state, const Book* b) {
  walk(state, *recordset(*b, QStringLiteral("CAP")), &book::Recordset::movePrevious,
       &book::Recordset::moveLast);
}

// --- seeks -------------------------------------------------------------------

void seekNumRecordset(benchmark::State& state, const Book* b) {
  auto rs = recordset(*b, QStringLiteral("Num"));
  size_t i = 0;
  for (auto _ : state) {
    // The keys are taken in turn and start over after the last, so the run may be longer than the
    // key list. A miss is reported as an error, not passed off as a timing.
    rs->seek(QStringLiteral("="), QVariant(b->pageKeys[i++ % b->pageKeys.size()]));
    if (rs->noMatch()) state.SkipWithError("a page number was not found");
  }
}

void seekNumBare(benchmark::State& state, const Book* b) {
  bench::BareRow seek(b->db->handle(), sql("WHERE NPag = ?1"));
  size_t i = 0;
  for (auto _ : state) {
    sqlite3_bind_int64(seek.statement(), 1, b->pageKeys[i++ % b->pageKeys.size()]);
    if (!seek.fetch()) state.SkipWithError("a page number was not found");
  }
}

void seekCapRecordset(benchmark::State& state, const Book* b) {
  auto rs = recordset(*b, QStringLiteral("CAP"));
  size_t i = 0;
  for (auto _ : state) {
    rs->seek(QStringLiteral("="), b->chapterKeys[i++ % b->chapterKeys.size()]);
    if (rs->noMatch()) state.SkipWithError("a chapter was not found");
  }
}

void seekCapBare(benchmark::State& state, const Book* b) {
  // Many pages can carry the same chapter line. Ordering by rowid with a limit of one fixes which
  // of them is returned: the lowest.
  bench::BareRow seek(b->db->handle(), sql("WHERE Capitulo COLLATE BOOKCI = ?1 ORDER BY rowid LIMIT 1"));
  size_t i = 0;
  for (auto _ : state) {
    bindUtf8(seek.statement(), 1, b->chapterUtf8[i++ % b->chapterUtf8.size()]);
    if (!seek.fetch()) state.SkipWithError("a chapter was not found");
  }
}

// --- MoveLast + RecordCount --------------------------------------------------

void lastCountRecordset(benchmark::State& state, const Book* b) {
  auto rs = recordset(*b);
  for (auto _ : state) {
    rs->moveLast();
    // Keeps the compiler from dropping a count that nothing else uses.
    benchmark::DoNotOptimize(rs->recordCount());
  }
}

void lastCountBare(benchmark::State& state, const Book* b) {
  bench::BareRow last(b->db->handle(), sql("ORDER BY rowid DESC LIMIT 1"));
  // The bare side needs two statements here, one for the last row and one for the count, and both
  // run in every iteration.
  bench::BareRow count(b->db->handle(), "SELECT count(*) FROM Geral");
  for (auto _ : state) {
    last.fetch();
    benchmark::DoNotOptimize(count.run());
  }
}

// --- storing a note ----------------------------------------------------------

const QString kNotes[2] = {QStringLiteral("Nota do leitor: reler esta página."),
                           QStringLiteral("Nota do leitor: página lida em voz alta.")};

void noteRecordset(benchmark::State& state, const Book* b) {
  auto rs = recordset(*b);
  int i = 0;
  for (auto _ : state) {
    rs->edit();
    // The two texts alternate, so each update stores something other than the update before it.
    // This writes to the book given on the command line, whose note stays changed afterwards.
    rs->setField(QStringLiteral("NotasAutor"), kNotes[i++ & 1]);
    rs->update();
  }
}

void noteDataControl(benchmark::State& state, const Book* b) {
  // Declared before the data control, which is handed its address, so that it is destroyed after
  // it.
  bench::QuietDialogs dialogs;
  runtime::DataControl data(nullptr, nullptr, QStringLiteral("DataGeral"), &dialogs);
  runtime::TextArea notes(nullptr, QStringLiteral("TextObs"));
  // The control opens the book by its path instead of using the connection in b->db. File, table
  // and binding are all set before open, and the whole preparation stays outside the timed loop.
  data.setDatabaseName(b->path);
  data.setRecordSource(QStringLiteral("Geral"));
  data.bind(&notes, QStringLiteral("NotasAutor"));
  data.open();
  int i = 0;
  for (auto _ : state) {
    notes.setText(kNotes[i++ & 1]);
    data.UpdateRecord();
  }
  // A message box is the sign that something failed on the way. The loop would go on regardless,
  // so the count is looked at once at the end and the last prompt becomes the error text.
  if (dialogs.boxes() != 0) state.SkipWithError(qPrintable(dialogs.lastPrompt()));
}

void noteBare(benchmark::State& state, const Book* b) {
  bench::BareRow update(b->db->handle(), "UPDATE Geral SET NotasAutor = ?1 WHERE rowid = ?2");
  // Both texts are converted and the row's id is looked up before the loop, leaving only the
  // binding and the UPDATE to be timed.
  const std::string notes[2] = {kNotes[0].toStdString(), kNotes[1].toStdString()};
  bench::BareRow first(b->db->handle(), "SELECT rowid FROM Geral ORDER BY rowid LIMIT 1");
  const long long id = first.run();
  int i = 0;
  for (auto _ : state) {
    bindUtf8(update.statement(), 1, notes[i++ & 1]);
    sqlite3_bind_int64(update.statement(), 2, id);
    update.run();
  }
}

// The bare statements must walk the rows exactly as the recordset does, or
// the comparison would mean nothing.
bool sameOrder(const Book& b) {
  auto rs = recordset(b, QStringLiteral("CAP"));
  CapSteps steps(b.db->handle(), true);
  std::string key;
  long long id = kMinId;
  // At most 200 rows are compared: 50 in a book of 50 pages, 200 in one of 5000. The check goes
  // forward from the first row, matching each bare row's id with the recordset's bookmark.
  for (int i = 0; i < std::min(b.pages, 200); ++i) {
    if (!steps.step(key, id) || steps.row->id() != rs->bookmark()) return false;
    key = steps.row->column(2);
    id = steps.row->id();
    rs->moveNext();
    // The recordset has passed its last row, so there is no bookmark left to compare.
    if (!rs->hasCurrent()) break;
  }
  return true;
}

using Fn = void (*)(benchmark::State&, const Book*);
// One operation with its two sides. side is the middle part of the product's benchmark name; the
// other is registered as "bare".
struct Pair {
  const char* name;
  Fn product;
  const char* side;
  Fn bare;
};

// noteBare serves both note operations, so it is measured once under each name and each product
// has its counterpart next to it.
const Pair kPairs[] = {
    {"next_stored", nextStoredRecordset, "recordset", nextStoredBare},
    {"previous_stored", previousStoredRecordset, "recordset", previousStoredBare},
    {"next_cap", nextCapRecordset, "recordset", nextCapBare},
    {"previous_cap", previousCapRecordset, "recordset", previousCapBare},
    {"seek_num", seekNumRecordset, "recordset", seekNumBare},
    {"seek_cap", seekCapRecordset, "recordset", seekCapBare},
    {"last_count", lastCountRecordset, "recordset", lastCountBare},
    {"note_update", noteRecordset, "recordset", noteBare},
    {"note_update_dc", noteDataControl, "datacontrol", noteBare},
};

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform when constructed. A platform already
  // set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<char*> rest;
  std::vector<QString> paths;
  // Starts at 0 so that the program name goes into rest too, where both parsers below expect it.
  // The 7 is the length of "--book=": "--book=a.bkd" leaves "a.bkd".
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--book=", 0) == 0) {
      paths.push_back(QString::fromStdString(arg.substr(7)));
    } else {
      rest.push_back(argv[i]);
    }
  }
  // QApplication keeps a reference to this count, so it and rest must outlive app. Qt removes its
  // own options first and Google Benchmark then parses what is left.
  int restCount = int(rest.size());
  QApplication app(restCount, rest.data());
  benchmark::Initialize(&restCount, rest.data());
  if (paths.empty()) {
    std::fprintf(stderr, "usage: bench_recordset --book=PATH [--book=PATH ...] [benchmark flags]\n");
    return 2;
  }

  std::vector<std::unique_ptr<Book>> books;
  for (const QString& path : paths) {
    auto b = std::make_unique<Book>();
    b->path = QFileInfo(path).absoluteFilePath();
    try {
      b->db = book::Database::open(b->path);
      b->pages = book::Recordset(b->db, QStringLiteral("Geral")).recordCount();
    } catch (const book::Error& e) {
      std::fprintf(stderr, "bench_recordset: %s\n", e.what());
      return 1;
    }
    // Page numbers all over the book; chapters from eight chapters spread
    // over it, so that the rows sought by chapter are as many in a large
    // book as in a small one and only the depth of the index differs.
    const int chapters = (b->pages - 1) / bench::kChapterRun + 1;
    // A fixed seed gives the same keys on every run, so results can be compared. The unsigned
    // product wraps at 32 bits, and the shifts below avoid the low bits, which repeat after few
    // steps in such a generator.
    quint32 x = 12345;
    for (int i = 0; i < 1024; ++i) {
      x = x * 1103515245u + 12345u;
      // The remainder is 0 to pages - 1, so the key is a page number from 1 to pages.
      b->pageKeys.push_back(int((x >> 8) % quint32(b->pages)) + 1);
      // Spreads the draws 0 to 7 from the first chapter to the last. With 50 chapters they give 0,
      // 7, 14 and so on up to 49; with 3 they give 0, 0, 0, 0, 1, 1, 1, 2. A single chapter is
      // always 0.
      const int chapter = chapters > 1 ? int((x >> 12) % 8u) * (chapters - 1) / 7 : 0;
      const QString line = bench::chapterOf(chapter * bench::kChapterRun + 1);
      b->chapterKeys.push_back(line);
      b->chapterUtf8.push_back(line.toStdString());
    }
    if (!sameOrder(*b)) {
      std::fprintf(stderr, "bench_recordset: the bare CAP steps do not follow the recordset's order\n");
      return 1;
    }
    // The benchmarks hold plain pointers to the books. Each Book is allocated by itself, so its
    // address stays the same when this vector grows.
    books.push_back(std::move(b));
  }

  for (const Pair& pair : kPairs) {
    for (const auto& b : books) {
      const std::string pages = std::to_string(b->pages);
      // Both sides are registered one after the other for each book. Real time is used so that
      // waiting for the disk counts as well as processor time.
      benchmark::RegisterBenchmark((std::string(pair.name) + "/" + pair.side + "/" + pages).c_str(),
                                   pair.product, b.get())
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((std::string(pair.name) + "/bare/" + pages).c_str(), pair.bare, b.get())
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  // The registered functions run here, so books must still be alive.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
