// Bad book files: the program is started in a folder whose "eBook.bkd" is
// missing, empty, not a book, damaged, lacking a table or a field, read-only
// or locked by another process. Each gives one clear box as the main window
// opens, the window keeps working (arrows, count, repaginate), and a file
// that is not a usable book is left exactly as it was.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>

#include "app_support.h"
#include "runtime/label.h"
#include "runtime/text_area.h"
#include "runtime/text_box.h"
#include "support/jet_damage.h"
#include "support/jet_writer.h"

namespace app_test {
namespace {

const QString kName = QStringLiteral("eBook.bkd");

QString notFound() { return QStringLiteral("Não foi possível encontrar o ficheiro 'eBook.bkd'."); }
QString notABook() { return QStringLiteral("O ficheiro 'eBook.bkd' não é um livro eBook válido."); }
QString damaged() {
  return QStringLiteral("O ficheiro 'eBook.bkd' está danificado e não pode ser lido como livro eBook.");
}
QString locked() {
  return QStringLiteral(
      "O livro 'eBook.bkd' está bloqueado por outro programa. Tente de novo dentro de momentos.");
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  EXPECT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A book of pages with bodies long enough to fill many database pages.
void fillPages(TempBook& book, int pages) {
  for (int n = 1; n <= pages; ++n)
    book.addPage({.NPag = n,
                  .Capitulo = QStringLiteral("Capítulo %1").arg(n),
                  .NotasAutor = QStringLiteral("nota %1").arg(n),
                  .Pagina = QByteArray("{\\rtf1 ") + QByteArray(3000, 'x') + "}"});
}

struct BadFile {
  std::string name;
  // Puts the bad "eBook.bkd" (or none) into folder; book is a fresh good
  // book in its own folder to start from. What it returns is held for the
  // length of the test (a lock).
  std::function<std::shared_ptr<void>(TempBook& book, const QString& folder)> make;
  QString prompt;
};

std::shared_ptr<void> none() { return {}; }
QString jetDamaged() {
  return QStringLiteral("O ficheiro 'eBook.bkd' está danificado ou não é uma base de dados Jet (Access).");
}

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

const BadFile kBadFiles[] = {
    {"missing", [](TempBook&, const QString&) { return none(); }, notFound()},
    {"empty",
     [](TempBook&, const QString& dir) {
       writeFile(dir + "/" + kName, {});
       return none();
     },
     notABook()},
    {"text_file",
     [](TempBook&, const QString& dir) {
       writeFile(dir + "/" + kName, "Isto é um ficheiro de texto,\nnão um livro.\n");
       return none();
     },
     notABook()},
    {"truncated_book",
     [](TempBook& book, const QString& dir) {
       fillPages(book, 40);
       const QByteArray whole = readFile(book.path());
       EXPECT_GT(whole.size(), 8 * 4096);
       writeFile(dir + "/" + kName, whole.left(whole.size() / 3));
       return none();
     },
     damaged()},
    {"garbled_book",
     [](TempBook& book, const QString& dir) {
       fillPages(book, 40);
       QByteArray bytes = readFile(book.path());
       for (qsizetype i = 4096; i < bytes.size(); i += 7) bytes[i] = char(0xA5);
       writeFile(dir + "/" + kName, bytes);
       return none();
     },
     damaged()},
    {"no_table_Geral",
     [](TempBook& book, const QString& dir) {
       book.exec("DROP TABLE Geral");
       writeFile(dir + "/" + kName, readFile(book.path()));
       return none();
     },
     QStringLiteral("O livro não tem a tabela 'Geral'.")},
    {"no_field_NotasAutor",
     [](TempBook& book, const QString& dir) {
       book.addPage({.NPag = 1, .Capitulo = QStringLiteral("Um")});
       book.exec("ALTER TABLE Geral DROP COLUMN NotasAutor");
       writeFile(dir + "/" + kName, readFile(book.path()));
       return none();
     },
     QStringLiteral("O campo 'NotasAutor' não existe nesta tabela.")},
    {"truncated_jet",
     [](TempBook&, const QString& dir) {
       const QByteArray jet = testing_support::jetFileBytes(4, testing_support::jetBookTables());
       writeFile(dir + "/" + kName, jet.left(jet.size() / 2));
       return none();
     },
     jetDamaged()},
    {"locked_by_another_process",
     [](TempBook& book, const QString& dir) -> std::shared_ptr<void> {
       fillPages(book, 3);
       const QString path = dir + "/" + kName;
       writeFile(path, readFile(book.path()));
       auto lock = std::make_shared<ExclusiveLock>();
       EXPECT_TRUE(lock->take(path));
       return lock;
     },
     locked()},
};

class BadBookTest : public ProgramTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadBookTest, ShowsOneClearBoxKeepsRunningAndLeavesTheFileAlone) {
  const BadFile& c = GetParam();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::shared_ptr<void> held = c.make(book, folder.path());
  if (HasFailure()) return;
  const QString path = folder.filePath(kName);
  const FileState before = FileState::of(path);
  const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);

  openIn(folder.path());
  ASSERT_EQ(dialogs.shown().size(), 1) << boxesText(dialogs.shown());
  const auto& box = dialogs.shown().first();
  EXPECT_EQ(box.kind, testing_support::ShownBox::Message);
  EXPECT_EQ(box.prompt, c.prompt);
  EXPECT_EQ(box.buttons, 48);
  EXPECT_EQ(box.title, QString());
  EXPECT_EQ(view->TextNumDoc->Text(), QString());

  // The window's reading commands on a book that did not open.
  dialogs.clear();
  nextArrow();
  previousArrow();
  count();
  repaginate();
  typeNote(QStringLiteral("nota sem livro"));
  nextArrow();
  for (const auto& shown : dialogs.shown()) {
    EXPECT_EQ(shown.buttons, 48) << shown.prompt.toStdString();
    EXPECT_FALSE(shown.prompt.isEmpty());
  }
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(program->forms().isLoaded(QStringLiteral("eBView")));
  closeProgram();

  // Nothing was written: the file keeps its bytes and time of change, and
  // no journal or other file appeared beside it.
  EXPECT_TRUE(FileState::of(path) == before) << "the file was changed";
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

// The table above, and a damaged Jet book of each kind, Jet 3 and Jet 4:
// each gives the box that calls the book damaged and shows no page.
std::vector<BadFile> allBadFiles() {
  std::vector<BadFile> files(std::begin(kBadFiles), std::end(kBadFiles));
  for (const testing_support::JetDamage& damage : testing_support::jetDamages()) {
    for (int version : {3, 4}) {
      const QString table = QString::fromLatin1(damage.table);
      files.push_back(
          {"jet" + std::to_string(version) + "_" + damage.name,
           [damage, version](TempBook&, const QString& dir) {
             writeFile(dir + "/" + kName, testing_support::damagedJetBook(damage, version));
             return none();
           },
           table.isEmpty()
               ? jetDamaged()
               : QStringLiteral("A tabela '%1' do ficheiro 'eBook.bkd' está danificada.").arg(table)});
    }
  }
  return files;
}

INSTANTIATE_TEST_SUITE_P(BadFiles, BadBookTest, ::testing::ValuesIn(allBadFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// A book the process may not write: as root only the immutable attribute
// stops writes. The book opens read-only: its pages show, and a typed note
// gets the box that says why it was not stored and stays in its box.
class ReadOnlyBookTest : public ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    if (m_immutable) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), book.path()});
  }
  bool m_immutable = false;
};

TEST_F(ReadOnlyBookTest, OpensForReadingAndSaysWhyANoteIsNotStored) {
  book.addPage({.NPag = 1, .Capitulo = QStringLiteral("Um"), .NotasAutor = QStringLiteral("antiga")});
  book.addPage({.NPag = 2, .Capitulo = QStringLiteral("Dois")});
  m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), book.path()}) == 0;
  if (!m_immutable)
    GTEST_SKIP() << "chattr +i is not permitted here (needs CAP_LINUX_IMMUTABLE and ext2/3/4)";
  const FileState before = FileState::of(book.path());

  openIn(book.dir());
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("1"));
  EXPECT_EQ(view->TextNomeDoc->Text(), QStringLiteral("Um"));

  // The reading commands work on the read-only book.
  count();
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QStringLiteral("2"));
  nextArrow();
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("2"));
  repaginate();
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("1"));
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());

  // A typed note can't be stored: the box says why and asks whether to go
  // on without it. No, the default, keeps the note in its box and the page
  // on show; Yes goes on without it.
  typeNote(QStringLiteral("nota nova"));
  nextArrow();
  ASSERT_EQ(dialogs.shown().size(), 1) << boxesText(dialogs.shown());
  EXPECT_EQ(dialogs.shown()[0].prompt, QStringLiteral("Não foi possível gravar as alterações desta página: "
                                                      "Não é possível gravar: o ficheiro 'eBook.bkd' só pode "
                                                      "ser lido.\n\nContinuar sem as gravar?"));
  EXPECT_EQ(dialogs.shown()[0].buttons, 4 + 48 + 256);
  EXPECT_EQ(dialogs.shown()[0].title, QString());
  EXPECT_EQ(view->TextObs->Text(), QStringLiteral("nota nova"));
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("1"));
  dialogs.answerMessage(runtime::vbYes);
  nextArrow();
  ASSERT_EQ(dialogs.shown().size(), 2) << boxesText(dialogs.shown());
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("2"));
  previousArrow();
  EXPECT_EQ(view->TextObs->Text(), QStringLiteral("antiga"));
  EXPECT_EQ(dialogs.shown().size(), 2) << boxesText(dialogs.shown());
  closeProgram();
  EXPECT_TRUE(FileState::of(book.path()) == before) << "the read-only book was changed";
}

}  // namespace
}  // namespace app_test
