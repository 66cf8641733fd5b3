// The book as storage, through the program as composed: two programs on
// one book, a book in a read-only folder or on a full disk, and notes whose
// stored form is kept.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "app_support.h"
#include "runtime/text_box.h"

namespace app_test {
namespace {

const QString kName = QStringLiteral("eBook.bkd");

QString stored(const TempBook& book, int page, const char* field = "NotasAutor") {
  return book.value(QStringLiteral("Geral"), page, QLatin1String(field)).toString();
}

QStringList filesIn(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A second program on the book (tests/app/helper/page_writer.cpp): shows
// the first page, then stores on command what it adds to it.
class PageWriter {
 public:
  ~PageWriter() {
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) m_process.kill();
  }
  // Returns the note it shows.
  QString start(const QString& book) {
    m_process.start(QStringLiteral(PAGE_WRITER_PATH), {book});
    EXPECT_TRUE(m_process.waitForStarted(10000));
    const QString line = readLine();
    EXPECT_TRUE(line.startsWith(QLatin1String("shown"))) << line.toStdString();
    return line.mid(6);
  }
  // "stored" or "refused N".
  QString send(const QString& command) {
    m_process.write(command.toUtf8() + '\n');
    return readLine();
  }

 private:
  QString readLine() {
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
  }
  QProcess m_process;
};

const QString kChanged = QStringLiteral(
    "Não foi possível gravar as alterações desta página: Outro programa alterou esta página depois de ela "
    "ser mostrada. As alterações continuam na caixa e o texto do outro programa foi mantido.");
const QString kWriteOver = QStringLiteral(
    "Outro programa alterou esta página depois de ela ser mostrada.\n\nGravar as alterações desta página "
    "por cima das do outro programa?\n(Não: continuar sem as gravar.)");

class TwoProgramsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    book.addPage({.NPag = 1,
                  .Capitulo = QStringLiteral("Um"),
                  .ValorObra = QStringLiteral("10"),
                  .NotasAutor = QStringLiteral("antiga")});
    book.addPage({.NPag = 2, .Capitulo = QStringLiteral("Dois")});
  }
};

// Both show page 1; this program stores its note first; the other, still
// showing the old note, is refused and the book keeps this program's note.
TEST_F(TwoProgramsTest, TheProgramThatStoresSecondIsRefused) {
  openIn(book.dir());
  PageWriter other;
  EXPECT_EQ(other.start(book.path()), QStringLiteral("antiga"));
  typeNote(QStringLiteral("nota de A"));
  nextArrow();
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  EXPECT_EQ(stored(book, 0), QStringLiteral("nota de A"));
  EXPECT_EQ(other.send(QStringLiteral("note  e de B")), QStringLiteral("refused 3197"));
  EXPECT_EQ(stored(book, 0), QStringLiteral("nota de A"));
}

// The other program stores first. The window says so once and keeps the
// typed note in its box; the next move asks whether to write over, and
// No, the default, goes on leaving the other program's note.
TEST_F(TwoProgramsTest, TheWindowSaysAnotherProgramChangedThePageAndAsksBeforeWritingOver) {
  openIn(book.dir());
  PageWriter other;
  other.start(book.path());
  ASSERT_EQ(other.send(QStringLiteral("note  e de B")), QStringLiteral("stored"));

  typeNote(QStringLiteral("nota de A"));
  nextArrow();
  ASSERT_EQ(dialogs.shown().size(), 1) << boxesText(dialogs.shown());
  EXPECT_EQ(dialogs.shown()[0].prompt, kChanged);
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("1"));
  EXPECT_EQ(view->TextObs->Text(), QStringLiteral("nota de A"));
  EXPECT_EQ(stored(book, 0), QStringLiteral("antiga e de B"));

  nextArrow();  // No
  ASSERT_EQ(dialogs.shown().size(), 2) << boxesText(dialogs.shown());
  EXPECT_EQ(dialogs.shown()[1].prompt, kWriteOver);
  EXPECT_EQ(dialogs.shown()[1].buttons, 4 + 48 + 256);
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("2"));
  EXPECT_EQ(stored(book, 0), QStringLiteral("antiga e de B"));
  previousArrow();
  EXPECT_EQ(view->TextObs->Text(), QStringLiteral("antiga e de B"));

  // Once more, and this time Yes: the reader's note is written over.
  ASSERT_EQ(other.send(QStringLiteral("note  outra vez")), QStringLiteral("stored"));
  typeNote(QStringLiteral("nota final de A"));
  nextArrow();
  EXPECT_EQ(dialogs.shown().size(), 3) << boxesText(dialogs.shown());
  dialogs.answerMessage(runtime::vbYes);
  nextArrow();
  ASSERT_EQ(dialogs.shown().size(), 4) << boxesText(dialogs.shown());
  EXPECT_EQ(dialogs.shown()[3].prompt, kWriteOver);
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("2"));
  EXPECT_EQ(stored(book, 0), QStringLiteral("nota final de A"));
}

// What the reader did not change is never written back: the other
// program's value line stays beside this program's note.
TEST_F(TwoProgramsTest, AFieldTheReaderDidNotChangeKeepsTheOtherProgramsValue) {
  openIn(book.dir());
  PageWriter other;
  other.start(book.path());
  ASSERT_EQ(other.send(QStringLiteral("value 99")), QStringLiteral("stored"));
  typeNote(QStringLiteral("nota de A"));
  nextArrow();
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  EXPECT_EQ(stored(book, 0), QStringLiteral("nota de A"));
  EXPECT_EQ(stored(book, 0, "ValorObra"), QStringLiteral("99"));
}

// A small file system of its own, mounted while the test runs (root only).
class Tmpfs {
 public:
  ~Tmpfs() {
    if (m_mounted) QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
  }
  bool mount(int kilobytes) {
    if (geteuid() != 0 || !m_dir.isValid()) return false;
    m_mounted = QProcess::execute(
                    QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), m_dir.path()}) == 0;
    return m_mounted;
  }
  bool readOnly() {
    return QProcess::execute(QStringLiteral("mount"),
                             {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir.path()}) == 0;
  }
  // Fills the disk up with a file of its own; returns false when it can't.
  bool fill() {
    QFile filler(path(QStringLiteral("enche")));
    if (!filler.open(QIODevice::WriteOnly)) return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    return true;
  }
  void unfill() { QFile::remove(path(QStringLiteral("enche"))); }
  QString dir() const { return m_dir.path(); }
  QString path(const QString& name) const { return m_dir.filePath(name); }

 private:
  QTemporaryDir m_dir;
  bool m_mounted = false;
};

struct ReadOnlyFolderCase {
  const char* name;
  bool walMode;  // left so by an earlier version of the program
};
void PrintTo(const ReadOnlyFolderCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyFolderTest : public ProgramTest, public ::testing::WithParamInterface<ReadOnlyFolderCase> {};

// A book on a read-only medium opens and reads with nothing made beside it;
// a typed note gets the box that names the true cause and asks whether to
// go on without it.
TEST_P(ReadOnlyFolderTest, OpensReadsAndNamesTheFolderAsTheCause) {
  book.addPage({.NPag = 1, .Capitulo = QStringLiteral("Um"), .NotasAutor = QStringLiteral("antiga")});
  book.addPage({.NPag = 2, .Capitulo = QStringLiteral("Dois")});
  if (GetParam().walMode) book.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
  Tmpfs disk;
  if (!disk.mount(1024)) GTEST_SKIP() << "mounting a tmpfs needs root";
  ASSERT_TRUE(QFile::copy(book.path(), disk.path(kName)));
  ASSERT_TRUE(disk.readOnly());
  const FileState before = FileState::of(disk.path(kName));

  openIn(disk.dir());
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  EXPECT_EQ(view->TextNomeDoc->Text(), QStringLiteral("Um"));
  nextArrow();
  EXPECT_EQ(view->TextNomeDoc->Text(), QStringLiteral("Dois"));
  previousArrow();

  typeNote(QStringLiteral("nota nova"));
  nextArrow();
  ASSERT_EQ(dialogs.shown().size(), 1) << boxesText(dialogs.shown());
  EXPECT_EQ(
      dialogs.shown()[0].prompt,
      QStringLiteral("Não foi possível gravar as alterações desta página: Não é possível gravar: o livro "
                     "'eBook.bkd' está numa pasta ou num disco só de leitura.\n\nContinuar sem as gravar?"));
  EXPECT_EQ(dialogs.shown()[0].buttons, 4 + 48 + 256);
  EXPECT_EQ(view->TextObs->Text(), QStringLiteral("nota nova"));
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("1"));
  dialogs.answerMessage(runtime::vbYes);
  nextArrow();
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("2"));
  closeProgram();
  EXPECT_TRUE(FileState::of(disk.path(kName)) == before);
  EXPECT_EQ(filesIn(disk.dir()), QStringList{kName});
}

const ReadOnlyFolderCase kReadOnlyFolders[] = {{"rollback_journal", false}, {"left_in_wal_mode", true}};
INSTANTIATE_TEST_SUITE_P(Books, ReadOnlyFolderTest, ::testing::ValuesIn(kReadOnlyFolders),
                         [](const auto& info) { return std::string(info.param.name); });

// A full disk: the book opens and reads; a pending note that can't be
// stored stays in its box, the book keeps every byte and no journal is
// left; once there is room the same move stores it.
TEST_F(ProgramTest, AFullDiskReadsTheBookAndKeepsAPendingNote) {
  book.addPage({.NPag = 1, .Capitulo = QStringLiteral("Um"), .NotasAutor = QStringLiteral("antiga")});
  book.addPage({.NPag = 2, .Capitulo = QStringLiteral("Dois")});
  Tmpfs disk;
  if (!disk.mount(512)) GTEST_SKIP() << "mounting a tmpfs needs root";
  ASSERT_TRUE(QFile::copy(book.path(), disk.path(kName)));
  ASSERT_TRUE(disk.fill());

  openIn(disk.dir());
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  EXPECT_EQ(view->TextNomeDoc->Text(), QStringLiteral("Um"));
  nextArrow();
  previousArrow();
  EXPECT_EQ(filesIn(disk.dir()), (QStringList{kName, QStringLiteral("enche")}));

  const FileState before = FileState::of(disk.path(kName));
  const QString note = QString(2000, QChar(u'n'));
  typeNote(note);
  nextArrow();
  ASSERT_EQ(dialogs.shown().size(), 1) << boxesText(dialogs.shown());
  EXPECT_EQ(dialogs.shown()[0].prompt,
            QStringLiteral("Não foi possível gravar as alterações desta página: Não "
                           "foi possível gravar o livro 'eBook.bkd': o disco está "
                           "cheio."));
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("1"));
  EXPECT_EQ(view->TextObs->Text(), note);
  EXPECT_TRUE(FileState::of(disk.path(kName)) == before);
  EXPECT_EQ(filesIn(disk.dir()), (QStringList{kName, QStringLiteral("enche")}));

  disk.unfill();
  nextArrow();
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("2"));
  closeProgram();
  EXPECT_EQ(filesIn(disk.dir()), QStringList{kName});
  QFile::remove(book.path());
  ASSERT_TRUE(QFile::copy(disk.path(kName), book.path()));
  EXPECT_EQ(stored(book, 0), note);
}

// A note kept with "\r\n", as books from the original platform keep them,
// keeps its line endings when the reader adds to it.
TEST_F(ProgramTest, ANoteKeepsItsStoredLineEndings) {
  book.addPage({.NPag = 1, .NotasAutor = QStringLiteral("linha um\r\nlinha dois")});
  book.addPage({.NPag = 2, .NotasAutor = QStringLiteral("só uma\nlinha")});
  openIn(book.dir());
  view->TextObs->setFocus();
  view->TextObs->moveCursor(QTextCursor::End);
  QTest::keyClicks(view->TextObs, QStringLiteral(" e mais"));
  nextArrow();
  EXPECT_EQ(stored(book, 0), QStringLiteral("linha um\r\nlinha dois e mais"));
  view->TextObs->setFocus();
  view->TextObs->moveCursor(QTextCursor::End);
  QTest::keyClicks(view->TextObs, QStringLiteral("!"));
  previousArrow();
  EXPECT_EQ(stored(book, 1), QStringLiteral("só uma\nlinha!"));
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
}

// Typing and then deleting what was typed leaves the note unchanged: the
// move stores nothing, so even a book that refuses every change lets the
// reader go on.
TEST_F(ProgramTest, ANoteTypedAndDeletedAgainIsNoChange) {
  book.addPage({.NPag = 1, .NotasAutor = QStringLiteral("antiga")});
  book.addPage({.NPag = 2});
  book.exec(
      QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON Geral BEGIN SELECT RAISE(ABORT, 'não'); END"));
  openIn(book.dir());
  view->TextObs->setFocus();
  view->TextObs->moveCursor(QTextCursor::End);
  QTest::keyClicks(view->TextObs, QStringLiteral("xyz"));
  EXPECT_TRUE(view->TextObs->isChanged());
  for (int i = 0; i < 3; ++i) QTest::keyClick(view->TextObs, Qt::Key_Backspace);
  EXPECT_FALSE(view->TextObs->isChanged());
  nextArrow();
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("2"));
}

}  // namespace
}  // namespace app_test
