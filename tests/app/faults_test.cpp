// Faults while the program runs: the book refuses the write-back of a typed
// note (another process holds the write lock, or the book itself refuses
// the change), and a process killed in the middle of a save.

#include <QProcess>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <functional>

#include "app_support.h"
#include "book/schema.h"
#include "runtime/text_area.h"
#include "runtime/text_box.h"

namespace app_test {
namespace {

const QString kNotStored = QStringLiteral("Não foi possível gravar as alterações desta página: ");

struct WriteFault {
  const char* name;
  // Makes the book refuse writes from now on; returns the undo.
  std::function<std::function<void()>(TempBook& book)> start;
  QString reason;  // the book layer's description after kNotStored
};

void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.name; }

const WriteFault kWriteFaults[] = {
    {"another_process_holds_the_write_lock",
     [](TempBook& book) -> std::function<void()> {
       auto lock = std::make_shared<ExclusiveLock>();
       // The program keeps the book in WAL mode: the other process's
       // exclusive transaction holds the one write lock, readers go on.
       EXPECT_TRUE(lock->take(book.path(), false));
       return [lock] { lock->release(); };
     },
     QStringLiteral(
         "O livro 'eBook.bkd' está bloqueado por outro programa. Tente de novo dentro de momentos.")},
    {"the_book_refuses_the_change",
     [](TempBook& book) -> std::function<void()> {
       book.exec(
           "CREATE TRIGGER recusa BEFORE UPDATE ON Geral BEGIN SELECT RAISE(ABORT, 'alteração recusada'); "
           "END");
       return [&book] { book.exec("DROP TRIGGER recusa"); };
     },
     QStringLiteral("Erro na base de dados do livro: alteração recusada")},
};

class WriteFaultTest : public ProgramTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFaultTest, TheNoteStaysInItsBoxAndTheProgramSaysItWasNotStored) {
  const WriteFault& c = GetParam();
  book.addPage({.NPag = 1, .Capitulo = QStringLiteral("Um"), .NotasAutor = QStringLiteral("antiga")});
  book.addPage({.NPag = 2, .Capitulo = QStringLiteral("Dois"), .NotasAutor = QStringLiteral("outra")});
  openIn(book.dir());
  ASSERT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());

  typeNote(QStringLiteral("nota escrita"));
  const std::function<void()> undo = c.start(book);
  nextArrow();

  ASSERT_EQ(dialogs.shown().size(), 1) << boxesText(dialogs.shown());
  EXPECT_EQ(dialogs.shown()[0].prompt, kNotStored + c.reason);
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString());
  EXPECT_EQ(view->TextObs->Text(), QStringLiteral("nota escrita"));
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("1"));

  // Once the book takes writes again the same note is stored by the next move.
  undo();
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), QStringLiteral("antiga"));
  dialogs.clear();
  nextArrow();
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("2"));
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), QStringLiteral("nota escrita"));
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest, ::testing::ValuesIn(kWriteFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The first page's note and value as a fresh connection reads them, and
// the integrity check's answer.
struct StoredSave {
  QString integrity;
  QString note;
  QString value;
};

StoredSave readBack(const QString& path) {
  StoredSave out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toLocal8Bit().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  book::registerCollations(db);
  auto text = [db](const char* sql) {
    sqlite3_stmt* st = nullptr;
    QStringList values;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      for (int i = 0; i < sqlite3_column_count(st); ++i)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    sqlite3_finalize(st);
    return values;
  };
  const QStringList check = text("PRAGMA integrity_check");
  out.integrity = check.value(0);
  const QStringList row = text("SELECT NotasAutor, ValorObra FROM Geral ORDER BY rowid LIMIT 1");
  out.note = row.value(0);
  out.value = row.value(1);
  sqlite3_close(db);
  return out;
}

TEST(SaveKilledTest, AKilledSaveLeavesTheBookWholeWithTheOldRowOrTheNewOne) {
  TempBook book;
  book.addPage({.NPag = 1,
                .Capitulo = QStringLiteral("Um"),
                .ValorObra = QStringLiteral("0"),
                .NotasAutor = QString(40000, QChar(u'0'))});
  book.addPage({.NPag = 2, .Capitulo = QStringLiteral("Dois")});
  QRandomGenerator random(20261221);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    QProcess writer;
    writer.start(QStringLiteral(NOTE_WRITER_PATH), {book.path()});
    ASSERT_TRUE(writer.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("saved") && writer.waitForReadyRead(10000)) out += writer.readAllStandardOutput();
    ASSERT_TRUE(out.contains("saved")) << writer.readAllStandardError().toStdString();
    // A random moment within the next few saves.
    QTest::qWait(int(random.bounded(30)));
    writer.kill();  // SIGKILL
    ASSERT_TRUE(writer.waitForFinished(10000));
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);

    const StoredSave stored = readBack(book.path());
    EXPECT_EQ(stored.integrity, QStringLiteral("ok"));
    bool isNumber = false;
    const qlonglong saves = stored.value.toLongLong(&isNumber);
    ASSERT_TRUE(isNumber) << stored.value.toStdString();
    // One whole save: the note is the one written together with the value.
    EXPECT_EQ(stored.note, QString(40000, QChar(char16_t(u'0' + saves % 10))));
  }
  EXPECT_EQ(book.rowCount("Geral"), 2);
}

}  // namespace
}  // namespace app_test
