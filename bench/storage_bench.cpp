// bench_storage SMALL_BOOK BIG_BOOK NOTE_FOLDER BODY_BYTES RUNS: the costs
// that must not grow with the book.
//   open: the main window's open (the book and its page table, first page
//     read) and a card screen's (the book and Ficha), on a small and a
//     large book: wall time and bytes read of each open;
//   note: storing a note on a page with a 20 KB body and on one with a body
//     of BODY_BYTES, in two books made in NOTE_FOLDER: wall time of each
//     note and the file's growth per note.
// Prints one line per figure: "name value..." (one value per run; the
// growth is one value).

#include "book/database.h"
#include "book/error.h"
#include "book/recordset.h"
#include "book/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Bytes this process has read through system calls so far.
qint64 bytesRead() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
  return 0;
}

void printSamples(const char* name, const char* unit, const std::vector<double>& samples) {
  std::printf("%s_%s", name, unit);
  for (double v : samples) std::printf(" %.1f", v);
  std::printf("\n");
}

// Microseconds and bytes read of step, each of the runs runs.
void measure(const char* name, int runs, const std::function<void()>& step) {
  std::vector<double> times, bytes;
  for (int i = 0; i < runs; ++i) {
    const qint64 before = bytesRead();
    QElapsedTimer timer;
    timer.start();
    step();
    times.push_back(timer.nsecsElapsed() / 1000.0);
    bytes.push_back(double(bytesRead() - before));
  }
  printSamples(name, "us", times);
  printSamples(name, "bytes", bytes);
}

QString bookWithBody(const QString& folder, qint64 bodyBytes) {
  QDir().mkpath(folder);
  const QString path = folder + QStringLiteral("/eBook.bkd");
  QFile::remove(path);
  book::createBook(path);
  auto db = book::Database::open(path);
  book::Recordset rs(db, QStringLiteral("Geral"));
  rs.addNew();
  rs.setField(QStringLiteral("NPag"), 1);
  rs.setField(QStringLiteral("NotasAutor"), QStringLiteral("nota"));
  rs.setField(QStringLiteral("Pagina"),
              QStringLiteral("{\\rtf1 ") + QString(bodyBytes, QChar(u'p')) + QStringLiteral("}"));
  rs.update();
  return path;
}

void notes(const char* name, const QString& path, int runs) {
  auto db = book::Database::open(path);
  book::Recordset rs(db, QStringLiteral("Geral"));
  const qint64 before = QFileInfo(path).size();
  int n = 0;
  measure(name, runs, [&] {
    rs.edit();
    rs.setField(QStringLiteral("NotasAutor"), QStringLiteral("nota %1").arg(++n));
    rs.update();
  });
  std::printf("%s_growth %.0f\n", name, double(QFileInfo(path).size() - before) / runs);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 6) {
    std::fprintf(stderr, "usage: bench_storage SMALL_BOOK BIG_BOOK NOTE_FOLDER BODY_BYTES RUNS\n");
    return 2;
  }
  const QString small = QString::fromLocal8Bit(argv[1]);
  const QString big = QString::fromLocal8Bit(argv[2]);
  const QString folder = QString::fromLocal8Bit(argv[3]);
  const qint64 body = QByteArray(argv[4]).toLongLong();
  const int runs = std::max(3, atoi(argv[5]));
  try {
    for (const auto& [name, path] : {std::pair{"small", small}, std::pair{"big", big}}) {
      const QByteArray main = QByteArray("open_main_") + name;
      const QByteArray card = QByteArray("open_card_") + name;
      measure(main.constData(), runs,
              [path = path] { book::Recordset pages(book::Database::open(path), QStringLiteral("Geral")); });
      measure(card.constData(), runs, [path = path] {
        book::Recordset cardTable(book::Database::open(path), QStringLiteral("Ficha"));
      });
    }
    notes("note_small", bookWithBody(folder + QStringLiteral("/note-small"), 20 * 1024), runs);
    notes("note_big", bookWithBody(folder + QStringLiteral("/note-big"), body), runs);
  } catch (const book::Error& e) {
    std::fprintf(stderr, "bench_storage: %s\n", e.what());
    return 1;
  }
  return 0;
}
