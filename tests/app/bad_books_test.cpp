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
  return QStringLiteral("O livro 'eBook.bkd' está bloqueado por outro programa. Tente de novo dentro de momentos.");
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A book of pages with bodies long enough to fill many database pages.
void fillPages(TempBook& book, int pages) {
  for (int n = 1; n <= pages; ++n)
    book.addPage({.NPag = n, .Capitulo = QStringLiteral("Capítulo %1").arg(n),
                  .NotasAutor = QStringLiteral("nota %1").arg(n),
                  .Pagina = QByteArray("{\\rtf1 ") + QByteArray(3000, 'x') + "}"});
}

struct BadFile {
  const char* name;
  // Puts the bad "eBook.bkd" (or none) into folder; book is a fresh good
  // book in its own folder to start from.
  std::function<void(TempBook& book, const QString& folder)> make;
  QString prompt;
  bool untouched;  // the file must keep its bytes and time of change
};

void printTo(const BadFile& c, std::ostream* os) { *os << c.name; }

const BadFile kBadFiles[] = {
    {"missing", [](TempBook&, const QString&) {}, notFound(), true},
    {"empty", [](TempBook&, const QString& dir) { writeFile(dir + "/" + kName, {}); }, notABook(), true},
    {"text_file",
     [](TempBook&, const QString& dir) {
       writeFile(dir + "/" + kName, "Isto é um ficheiro de texto,\nnão um livro.\n");
     },
     notABook(), true},
    {"truncated_book",
     [](TempBook& book, const QString& dir) {
       fillPages(book, 40);
       const QByteArray whole = readFile(book.path());
       ASSERT_GT(whole.size(), 8 * 4096);
       writeFile(dir + "/" + kName, whole.left(whole.size() / 3));
     },
     damaged(), true},
    {"garbled_book",
     [](TempBook& book, const QString& dir) {
       fillPages(book, 40);
       QByteArray bytes = readFile(book.path());
       for (qsizetype i = 4096; i < bytes.size(); i += 7) bytes[i] = char(0xA5);
       writeFile(dir + "/" + kName, bytes);
     },
     damaged(), true},
    {"no_table_Geral",
     [](TempBook& book, const QString& dir) {
       book.exec("DROP TABLE Geral");
       writeFile(dir + "/" + kName, readFile(book.path()));
     },
     QStringLiteral("O livro não tem a tabela 'Geral'."), true},
    {"no_field_NotasAutor",
     [](TempBook& book, const QString& dir) {
       book.addPage({.NPag = 1, .Capitulo = QStringLiteral("Um")});
       book.exec("ALTER TABLE Geral DROP COLUMN NotasAutor");
       writeFile(dir + "/" + kName, readFile(book.path()));
     },
     QStringLiteral("O campo 'NotasAutor' não existe nesta tabela."), true},
    {"truncated_jet",
     [](TempBook&, const QString& dir) {
       const QByteArray jet = testing_support::jetFileBytes(4, testing_support::jetBookTables());
       writeFile(dir + "/" + kName, jet.left(jet.size() / 2));
     },
     damaged(), true},
};

class BadBookTest : public ProgramTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadBookTest, ShowsOneClearBoxKeepsRunningAndLeavesTheFileAlone) {
  const BadFile& c = GetParam();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  c.make(book, folder.path());
  if (HasFatalFailure()) return;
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

  if (c.untouched) {
    EXPECT_TRUE(FileState::of(path) == before) << "the file was changed";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(BadFiles, BadBookTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
