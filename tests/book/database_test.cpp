// Opening a book file: formats, refused files left untouched, read-only
// books, locks and several connections at once.

#include "book/database.h"
#include "book/error.h"
#include "book/recordset.h"
#include "book/schema.h"
#include "support/printers.h"
#include "support/temp_book.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

using book::Database;
using book::Recordset;
namespace err = book::err;

// A path that can't be opened gives empty bytes and no failure. For the empty_file case below, it
// is therefore the entries() check that shows the file is still there.
QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The ASSERT ends this function alone, so the calling test goes on after a failure. The bytes are
// flushed when f goes out of scope, before the caller opens the path.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Hidden entries are included and the order is fixed by name, so a test can compare the whole list
// and catch a journal, -wal or -shm file beside the book.
QStringList entries(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A real book with a few hundred pages, closed, as bytes.
QByteArray bookBytes() {
  TempBook book;
  // i / 10 is integer division, so pages 1 to 9 get "Capítulo 0" and page 300 gets "Capítulo 30".
  // Each page also gets a 200-character body, about 60,000 bytes in all, which keeps the cuts and
  // overwrites made below well inside the file.
  book.exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
      "INSERT INTO Geral (NPag, Capitulo) SELECT i, 'Capítulo ' || (i / 10) FROM n; "
      "INSERT INTO GeralPagina (id, Pagina) SELECT id, printf('%.200c', 'p') FROM Geral");
  return readAll(book.path());
}

TEST(DatabaseOpen, MissingFileIsNamedAndNotCreated) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/eBook.bkd";
  try {
    Database::open(path);
    FAIL();
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), err::kCannotOpen);
    EXPECT_EQ(e.description(), QString("Não foi possível encontrar o ficheiro '%1'.").arg(path));
  }
  // SQLite can create a missing file when it opens one, so the folder must still be empty after
  // the refusal.
  EXPECT_TRUE(entries(dir.path()).isEmpty());

  // The program names the book relative to its current folder.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  // ADD_FAILURE is used here because FAIL would return at once and skip the setCurrent below. The
  // current folder belongs to the whole process, so later tests would then run in a deleted
  // folder.
  try {
    Database::open("eBook.bkd");
    ADD_FAILURE();
  } catch (const book::Error& e) {
    EXPECT_EQ(e.description(), "Não foi possível encontrar o ficheiro 'eBook.bkd'.");
  }
  QDir::setCurrent(before);
}

TEST(DatabaseOpen, OpensByRelativeNameInTheCurrentFolder) {
  TempBook book;
  book.addPage({.NPag = 1});
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(book.dir()));
  {
    // The inner scope closes the connection before the current folder is put back. path() must
    // give the name as it was passed, not an absolute form of it.
    auto db = Database::open("eBook.bkd");
    EXPECT_FALSE(db->readOnly());
    EXPECT_EQ(db->path(), "eBook.bkd");
    EXPECT_EQ(Recordset(db, "Geral").recordCount(), 1);
  }
  QDir::setCurrent(before);
}

// The content is held as a function because the table below is built before main runs. A real book
// is thus made only when its own case runs.
struct BadFileCase {
  const char* name;
  std::function<QByteArray()> bytes;
  int error;
  const char* says;  // a word the description holds
};
// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

// Replaces as many bytes as it inserts, so the file keeps its size and only the content is
// damaged.
QByteArray withBytesReplaced(QByteArray bytes, int offset, const QByteArray& replacement) {
  bytes.replace(offset, replacement.size(), replacement);
  return bytes;
}

// The expected word splits the cases in two. Content without the SQLite signature, or a sound
// database without the book's tables, "não é um livro"; content that starts with the signature but
// can't be read as a database is "danificado". The signature is 15 characters and a zero byte, so
// its length of 16 is given, as the zero would otherwise end the array early.
const BadFileCase kBadFiles[] = {
    {"empty_file", [] { return QByteArray(); }, err::kNotABook, "não é um livro"},
    {"text_file", [] { return QByteArray("Era uma vez um livro.\nFim.\n"); }, err::kNotABook,
     "não é um livro"},
    {"binary_bytes", [] { return QByteArray(4096, '\xA5'); }, err::kNotABook, "não é um livro"},
    {"signature_only", [] { return QByteArray("SQLite format 3\0", 16); }, err::kNotABook, "danificado"},
    {"truncated_book_half",
     [] {
       const QByteArray b = bookBytes();
       return b.left(b.size() / 2);
     },
     err::kNotABook, "danificado"},
    {"truncated_book_odd_size",
     [] {
       // Cutting 100 bytes leaves a last database page that is incomplete, where the half cut
       // above loses many whole pages.
       const QByteArray b = bookBytes();
       return b.left(b.size() - 100);
     },
     err::kNotABook, "danificado"},
    {"book_with_a_page_overwritten",
     [] { return withBytesReplaced(bookBytes(), 4096 * 3, QByteArray(4096, '\x7f')); }, err::kNotABook,
     "danificado"},
    {"other_sqlite_database",
     [] {
       QTemporaryDir dir;
       const QString path = dir.path() + "/other.db";
       sqlite3* db = nullptr;
       sqlite3_open(QFile::encodeName(path).constData(), &db);
       sqlite3_exec(db, "CREATE TABLE clientes(nome TEXT); INSERT INTO clientes VALUES('Ana');", nullptr,
                    nullptr, nullptr);
       // Closed before it is read, so that the bytes are complete. The return value is filled
       // before dir is destroyed and removes the file.
       sqlite3_close(db);
       return readAll(path);
     },
     err::kNotABook, "não é um livro"},
};

class BadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadFileTest, IsRefusedAndLeftByteForByte) {
  const BadFileCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.path() + "/eBook.bkd";
  const QByteArray bytes = c.bytes();
  writeAll(path, bytes);
  try {
    Database::open(path);
    FAIL() << "opened";
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), c.error);
    EXPECT_TRUE(e.description().contains(path)) << e.what();
    EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.says))) << e.what();
  }
  // Compared after the failed open has unwound, so a write made while opening or while closing
  // would show here.
  EXPECT_EQ(readAll(path), bytes);
  EXPECT_EQ(entries(dir.path()), QStringList{"eBook.bkd"});  // no journal or WAL files left
}

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique,
// which binds the name field of the table.
INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseOpen, NotABookMessageIsClear) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/eBook.bkd";
  writeAll(path, "texto");
  try {
    Database::open(path);
    FAIL();
  } catch (const book::Error& e) {
    // The parameterised test looks for one word of the description; here the full sentence is
    // fixed, with the path as it was given.
    EXPECT_EQ(e.description(), QString("O ficheiro '%1' não é um livro eBook válido.").arg(path));
  }
}

TEST(DatabaseOpen, FolderInPlaceOfTheFileIsRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("eBook.bkd"));
  try {
    Database::open(dir.path() + "/eBook.bkd");
    FAIL();
  } catch (const book::Error& e) {
    // A folder is reported with the same number as a missing file, not as a file that isn't a
    // book.
    EXPECT_EQ(e.number(), err::kCannotOpen);
  }
}

QString journalMode(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  QString mode;
  if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  return mode;
}

// The book is one file at rest: a stored note is in eBook.bkd itself when
// the write returns, and no file is left beside it.
TEST(DatabaseOpen, ASharedBookKeepsARollbackJournalAndIsOneFileAtRest) {
  TempBook book;
  const qint64 id = book.addPage({.NPag = 1, .NotasAutor = QString("antiga")});
  auto db = Database::open(book.path());
  // In "delete" mode SQLite removes the journal at the end of each transaction, which is why the
  // folder can hold one file while db is still open.
  EXPECT_EQ(journalMode(db->handle()), "delete");
  Recordset rs(db, "Geral");
  rs.edit();
  rs.setField("NotasAutor", "nova");
  rs.update();
  EXPECT_EQ(entries(book.dir()), QStringList{"eBook.bkd"});
  // A copy of the one file, taken while the book is still open, holds it.
  QTemporaryDir copy;
  ASSERT_TRUE(QFile::copy(book.path(), copy.path() + "/eBook.bkd"));
  sqlite3* other = nullptr;
  // The copy is read through SQLite directly and alone in its folder, so the new note can only
  // come from the one file that was copied.
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(copy.path() + "/eBook.bkd").constData(), &other,
                            SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT NotasAutor FROM Geral WHERE rowid = ?1", -1, &s, nullptr),
            SQLITE_OK);
  sqlite3_bind_int64(s, 1, id);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "nova");
  sqlite3_finalize(s);
  sqlite3_close(other);
}

// A book an earlier version left in WAL mode goes back to a rollback
// journal when it opens for writing; read-only, it is read with nothing
// made beside it.
TEST(DatabaseOpen, ABookLeftInWalModeGoesBackToOneFile) {
  TempBook book;
  book.addPage({.NPag = 1, .Capitulo = QString("Um")});
  // WAL mode is recorded in the file itself, so it lasts after this connection and meets the next
  // one that opens the book.
  book.exec("PRAGMA journal_mode = WAL");
  {
    // This scope must end before the open for writing: SQLite can leave WAL mode only when no
    // other connection has the file open.
    auto db = Database::open(book.path(), Database::Access::ReadOnly);
    Recordset rs(db, "Geral");
    EXPECT_EQ(rs.field("Capitulo").toString(), "Um");
    EXPECT_EQ(entries(book.dir()), QStringList{"eBook.bkd"});
  }
  auto db = Database::open(book.path());
  EXPECT_EQ(journalMode(db->handle()), "delete");
  EXPECT_FALSE(db->readOnly());
  EXPECT_EQ(entries(book.dir()), QStringList{"eBook.bkd"});
}

TEST(DatabaseOpen, ReadOnlyBookReadsButRefusesEveryWrite) {
  TempBook book;
  const qint64 id = book.addPage({.NPag = 1, .Capitulo = QString("Um")});
  book.addPage({.NPag = 2});
  const QByteArray before = readAll(book.path());

  // Run once for each way a book becomes read-only; how names the way in the failure messages.
  auto check = [&](const std::shared_ptr<Database>& db, const char* how) {
    EXPECT_TRUE(db->readOnly()) << how;
    Recordset rs(db, "Geral");
    EXPECT_TRUE(rs.readOnly()) << how;
    EXPECT_EQ(rs.field("Capitulo").toString(), "Um") << how;
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 2) << how;
    rs.moveFirst();
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"edit", [&] { rs.edit(); }},
        {"addNew", [&] { rs.addNew(); }},
        {"deleteCurrent", [&] { rs.deleteCurrent(); }},
    };
    // The refusal must come from edit, addNew or deleteCurrent itself, before any field is set.
    for (const auto& [name, op] : writes) {
      try {
        op();
        ADD_FAILURE() << how << " " << name;
      } catch (const book::Error& e) {
        EXPECT_EQ(e.number(), err::kReadOnly) << how << " " << name;
        EXPECT_FALSE(e.description().isEmpty());
      }
    }
    // A refused edit or addNew must not leave the recordset in a started edit.
    EXPECT_EQ(rs.editMode(), Recordset::EditMode::None);
  };

  check(Database::open(book.path(), Database::Access::ReadOnly), "read-only access");
  EXPECT_EQ(readAll(book.path()), before);
  EXPECT_EQ(book.valueById("Geral", id, "Capitulo").toString(), "Um");

  // A file without write permission opens read-only by itself. Root writes
  // any file, so there the permission can't be taken away.
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(QFile::encodeName(book.path()).constData(), 0444), 0);
    check(Database::open(book.path()), "chmod 0444");
    chmod(QFile::encodeName(book.path()).constData(), 0644);
    EXPECT_EQ(readAll(book.path()), before);
  }
}

TEST(DatabaseOpen, FourConnectionsSeeEachOthersRows) {
  TempBook book;
  book.addPage({.NPag = 1, .Capitulo = QString("Um")});
  book.addCard("Título");
  std::vector<std::unique_ptr<Recordset>> rs;
  // Each recordset gets a Database of its own, so there are four connections. The card recordset
  // below shares the fourth, which puts two recordsets on one connection.
  for (int i = 0; i < 4; ++i) rs.push_back(std::make_unique<Recordset>(Database::open(book.path()), "Geral"));
  Recordset card(rs[3]->database(), "Ficha");
  EXPECT_EQ(card.field("TOriginal").toString(), "Título");

  for (int i = 0; i < 4; ++i) {
    rs[i]->addNew();
    rs[i]->setField("NPag", 10 + i);
    rs[i]->update();
  }
  for (int i = 0; i < 4; ++i) {
    // One page from the setup and one from each connection make 5. The pages were added as 10, 11,
    // 12 and 13, so the last is 13 for every connection.
    EXPECT_EQ(rs[i]->recordCount(), 5) << i;
    rs[i]->moveLast();
    EXPECT_EQ(rs[i]->field("NPag").toLongLong(), 13) << i;
  }
  // A change made through one is read by the others on their next move.
  rs[0]->moveFirst();
  rs[0]->edit();
  rs[0]->setField("Capitulo", QString("Primeiro"));
  rs[0]->update();
  for (int i = 1; i < 4; ++i) {
    rs[i]->moveFirst();
    EXPECT_EQ(rs[i]->field("Capitulo").toString(), "Primeiro") << i;
  }
  // The unique page number holds across connections.
  rs[2]->edit();
  // rs[2] stands on page 1 after the loop above, while 13 was added through rs[3]. The clash is
  // met at update, when the row is written.
  rs[2]->setField("NPag", 13);
  EXPECT_THROW(rs[2]->update(), book::Error);
}

// Another program holds the write lock: the write waits, then fails with a
// clear message and keeps the edit; once the lock is gone it succeeds.
TEST(DatabaseOpen, WriteLockedByAnotherProcess) {
  TempBook book;
  const qint64 id = book.addPage({.NPag = 1, .Capitulo = QString("Um")});
  auto db = Database::open(book.path());
  // The lock is held throughout the first update, so a short wait of 200 ms keeps the test quick.
  db->setBusyTimeout(200);
  Recordset rs(db, "Geral");

  const QString flag = book.dir() + "/locked.flag";
  QProcess holder;
  holder.start("sqlite3", {book.path()});
  ASSERT_TRUE(holder.waitForStarted()) << "the sqlite3 program is needed";
  // The shell runs its input in order, so the flag file appears only after BEGIN IMMEDIATE has
  // been run, and its presence tells the test to go on.
  holder.write(QString("BEGIN IMMEDIATE;\n.shell touch '%1'\n").arg(flag).toUtf8());
  // Waits at most 500 times 20 ms, about 10 seconds. There is no event loop here, so
  // waitForReadyRead is also what sends the written commands to the process.
  for (int i = 0; i < 500 && !QFile::exists(flag); ++i) holder.waitForReadyRead(20);
  ASSERT_TRUE(QFile::exists(flag));

  // Starting the edit and setting the field must work under the other's lock, as they stand
  // outside the try; only update has to take the write lock.
  rs.edit();
  rs.setField("Capitulo", QString("Mudado"));
  try {
    rs.update();
    ADD_FAILURE() << "written under another's lock";
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), err::kLocked);
    EXPECT_EQ(e.description(),
              QString("O livro '%1' está bloqueado por outro programa. Tente de novo dentro de momentos.")
                  .arg(book.path()));
  }
  EXPECT_EQ(rs.editMode(), Recordset::EditMode::Edit);

  holder.write("ROLLBACK;\n.quit\n");
  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished());
  // The same update is called again with no new edit or setField, which works only because the
  // failed one kept the edit and its value.
  rs.update();
  EXPECT_EQ(book.valueById("Geral", id, "Capitulo").toString(), "Mudado");
}

// The sqlite3 program (used by tests of the whole program) reads a book,
// also one that the reader holds open in WAL mode.
TEST(BookFile, PlainSqliteShellReadsTheRows) {
  TempBook book;
  book.addPage({.NPag = 1, .Capitulo = QString("Capítulo um"), .Marca = QString("S")});
  auto db = Database::open(book.path());
  Recordset rs(db, "Geral");
  rs.addNew();
  rs.setField("NPag", 2);
  rs.setField("Capitulo", QString("Dois"));
  rs.update();

  QProcess shell;
  shell.start("sqlite3", {book.path(), "SELECT NPag, Capitulo, Marca FROM Geral ORDER BY rowid"});
  ASSERT_TRUE(shell.waitForFinished());
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  // Marca was not set on the second page, so its column prints as nothing and the line ends with
  // the separator.
  EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), "1|Capítulo um|S\n2|Dois|\n");
}

TEST(BookFile, CreateBookMakesTheTablesAndIndexesAndRefusesAnExistingFile) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/eBook.bkd";
  book::createBook(path);
  {
    auto db = Database::open(path);
    sqlite3_stmt* s = nullptr;
    // Names that begin with sqlite_ are SQLite's own, such as automatic indexes, and are left out.
    // Sorting by type and then name gives the fixed order of the list below.
    ASSERT_EQ(sqlite3_prepare_v2(
                  db->handle(),
                  "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name",
                  -1, &s, nullptr),
              SQLITE_OK);
    QStringList names;
    while (sqlite3_step(s) == SQLITE_ROW)
      names << QString("%1 %2").arg(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                    reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    // The page's picture and body are kept in tables of their own, and go
    // with their page when it is deleted.
    EXPECT_EQ(names, (QStringList{"index CAP", "index Num", "index Ponteiro", "index SubCAP", "table Ficha",
                                  "table Geral", "table GeralImagem", "table GeralPagina", "table Prefacio",
                                  "table Resumo", "trigger GeralApaga"}));
    for (const QString& table : book::tableNames()) {
      Recordset rs(db, table);
      EXPECT_TRUE(rs.eof()) << table.toStdString();
    }
  }
  // Read after the scope above has closed its connection, so the comparison at the end sees only
  // what the second createBook does.
  const QByteArray before = readAll(path);
  try {
    book::createBook(path);
    FAIL();
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), err::kCannotOpen);
    EXPECT_TRUE(e.description().contains(path));
  }
  EXPECT_EQ(readAll(path), before);
}

}  // namespace
