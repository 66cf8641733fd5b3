// note_writer BOOK: stores notes on the first page of the book at BOOK
// without end, as the notes box's write-back does, until it is killed.
// Save number i writes NotasAutor = 40,000 times the digit i % 10 and
// ValorObra = "i", in one update, so a reader can tell a whole save from a
// mix of two. Prints "saved" after the first save.
#include <QCoreApplication>
#include <QString>

#include <cstdio>

#include "book/database.h"
#include "book/error.h"
#include "book/recordset.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: note_writer BOOK\n");
    return 2;
  }
  try {
    auto db = book::Database::open(QString::fromLocal8Bit(argv[1]));
    book::Recordset rs(db, QStringLiteral("Geral"));
    for (qint64 i = 1;; ++i) {
      rs.moveFirst();
      rs.edit();
      rs.setField(QStringLiteral("NotasAutor"), QString(40000, QChar(char16_t(u'0' + i % 10))));
      rs.setField(QStringLiteral("ValorObra"), QString::number(i));
      rs.update();
      if (i == 1) {
        std::printf("saved\n");
        std::fflush(stdout);
      }
    }
  } catch (const book::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
