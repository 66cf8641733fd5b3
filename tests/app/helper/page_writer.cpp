// page_writer BOOK: a second program on the book at BOOK. It shows the
// first page (prints "shown" and the page's note), then, for each line read
// on its input, writes as the data control's write-back does, from what it
// showed:
//   note TEXT   adds TEXT to the note it showed and stores the note;
//   value TEXT  stores TEXT as the page's value line.
// Prints "stored", or "refused N" with the error number, after each.
#include <QCoreApplication>
#include <QString>
#include <QTextStream>

#include <cstdio>

#include "book/database.h"
#include "book/error.h"
#include "book/recordset.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_writer BOOK\n");
    return 2;
  }
  try {
    auto db = book::Database::open(QString::fromLocal8Bit(argv[1]));
    book::Recordset rs(db, QStringLiteral("Geral"));
    const QString shownNote = rs.field(QStringLiteral("NotasAutor")).toString();
    std::printf("shown %s\n", qPrintable(shownNote));
    std::fflush(stdout);
    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line)) {
      const QString command = line.section(QLatin1Char(' '), 0, 0);
      const QString text = line.section(QLatin1Char(' '), 1);
      try {
        rs.edit();
        if (command == QLatin1String("note"))
          rs.setField(QStringLiteral("NotasAutor"), shownNote + text);
        else if (command == QLatin1String("value"))
          rs.setField(QStringLiteral("ValorObra"), text);
        rs.update();
        std::printf("stored\n");
      } catch (const book::Error& e) {
        rs.cancelUpdate();
        std::printf("refused %d\n", e.number());
      }
      std::fflush(stdout);
    }
  } catch (const book::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
