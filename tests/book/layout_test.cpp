// How a book keeps its pages in the file: a page's picture and body apart
// from its other fields, so that storing a note writes the note only; and
// books of the older layout, every field in the page's row, read and
// written as they stand.

#include "book/database.h"
#include "book/error.h"
#include "book/recordset.h"
#include "book/schema.h"
#include "support/printers.h"
#include "support/temp_book.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using book::Database;
using book::Recordset;

qint64 fileSize(const QString& path) { return QFileInfo(path).size(); }

TEST(BookLayout, NotesOnAPageWithALargeBodyDoNotGrowTheFileByTheBody) {
  TempBook book;
  const QString body =
      QStringLiteral("{\\rtf1 ") + QString(4 * 1024 * 1024, QChar(u'p')) + QStringLiteral("}");
  book.addPage({.NPag = 1, .NotasAutor = QString("antiga"), .Pagina = body});
  const qint64 before = fileSize(book.path());
  auto db = Database::open(book.path());
  Recordset rs(db, "Geral");
  for (int i = 0; i < 5; ++i) {
    rs.edit();
    rs.setField("NotasAutor", QString("nota %1").arg(i));
    rs.update();
  }
  EXPECT_LT(fileSize(book.path()) - before, 64 * 1024);
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), "nota 4");
  EXPECT_EQ(book.value("Geral", 0, "Pagina").toString(), body);
  EXPECT_EQ(rs.field("Pagina").toString(), body);
}

TEST(BookLayout, ADeletedPageTakesItsPictureAndBodyWithIt) {
  TempBook book;
  book.addPage({.NPag = 1, .Imagem = QByteArray("BM12"), .Pagina = QString("um")});
  book.addPage({.NPag = 2, .Imagem = QByteArray("BM34"), .Pagina = QString("dois")});
  auto db = Database::open(book.path());
  Recordset rs(db, "Geral");
  rs.deleteCurrent();
  EXPECT_EQ(book.rowCount("GeralImagem"), 1);
  EXPECT_EQ(book.rowCount("GeralPagina"), 1);
  rs.moveFirst();
  EXPECT_EQ(rs.field("Pagina").toString(), "dois");
  // A new page with a picture and no body.
  rs.addNew();
  rs.setField("NPag", 3);
  rs.setField("Imagem", QByteArray("BM56"));
  rs.update();
  rs.setBookmark(rs.lastModified());
  EXPECT_EQ(rs.field("Imagem").toByteArray(), QByteArray("BM56"));
  EXPECT_TRUE(rs.field("Pagina").isNull());
}

// A book made by an earlier version keeps every field in the page's row:
// it is read and written so, and the program adds no table to it.
TEST(BookLayout, ABookOfTheOlderLayoutIsReadAndWrittenAsItStands) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/eBook.bkd";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    book::createSchema(db, book::Layout::WholeRows);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "INSERT INTO Geral (NPag, NotasAutor, Pagina, Imagem) VALUES (1, 'antiga', 'corpo', "
                     "x'424d'), (2, NULL, NULL, NULL)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
  }
  auto db = Database::open(path);
  Recordset rs(db, "Geral");
  EXPECT_EQ(rs.field("Pagina").toString(), "corpo");
  EXPECT_EQ(rs.field("Imagem").toByteArray(), QByteArray("BM"));
  rs.edit();
  rs.setField("NotasAutor", "nova");
  rs.setField("Pagina", "outro corpo");
  rs.update();
  rs.moveNext();
  rs.moveFirst();
  EXPECT_EQ(rs.field("NotasAutor").toString(), "nova");
  EXPECT_EQ(rs.field("Pagina").toString(), "outro corpo");
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db->handle(), "SELECT count(*) FROM sqlite_master WHERE name LIKE 'Geral%'",
                               -1, &s, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 1);
  sqlite3_finalize(s);
}

// Two connections on one page: each update checks that the fields it
// writes still hold what its recordset showed.
TEST(BookLayout, AnUpdateRefusesToWriteOverAValueStoredSinceItWasShown) {
  TempBook book;
  book.addPage(
      {.NPag = 1, .ValorObra = QString("10"), .NotasAutor = QString("antiga"), .Pagina = QString("c")});
  auto first = Database::open(book.path());
  auto second = Database::open(book.path());
  Recordset a(first, "Geral");
  Recordset b(second, "Geral");
  a.edit();
  a.setField("NotasAutor", "de A");
  a.setField("Pagina", "corpo de A");
  a.update();
  // What a stored itself is what a shows now.
  a.edit();
  a.setField("NotasAutor", "de A");
  a.update();
  // b shows the old note and the old body.
  for (const char* field : {"NotasAutor", "Pagina"}) {
    SCOPED_TRACE(field);
    b.edit();
    b.setField(field, "de B");
    try {
      b.update();
      ADD_FAILURE() << "written over";
    } catch (const book::Error& e) {
      EXPECT_EQ(e.number(), book::err::kChangedElsewhere);
      EXPECT_EQ(e.description(), "Outro programa alterou esta página depois de ela ser mostrada.");
    }
    EXPECT_EQ(b.editMode(), Recordset::EditMode::Edit);  // the edit stays open
    b.cancelUpdate();
  }
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), "de A");
  EXPECT_EQ(book.value("Geral", 0, "Pagina").toString(), "corpo de A");
  // A field a did not write is b's to change; a's fields stay.
  b.edit();
  b.setField("ValorObra", "20");
  b.update();
  EXPECT_EQ(book.value("Geral", 0, "ValorObra").toString(), "20");
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), "de A");
  // Written over only when asked.
  b.edit();
  b.setField("NotasAutor", "de B");
  b.update(Recordset::UpdateCheck::WriteOver);
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), "de B");
}

}  // namespace
