#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include "app_support.h"
#include "runtime/image_box.h"
#include "runtime/rich_text_box.h"
#include "runtime/text_area.h"
#include "runtime/text_box.h"
#include "support/jet_writer.h"

namespace app_test {
namespace {

// What the main window shows of one page.
struct Shown {
  QString number, chapter, subChapter, value, notes, created, changed, body;
  QSize pictureSize;
  QByteArray pictureHash;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
  *os << s.number.toStdString() << " | " << s.chapter.toStdString() << " | " << s.created.toStdString()
      << " | picture " << s.pictureSize.width() << "x" << s.pictureSize.height();
}

class JetBookTest : public ProgramTest {
 protected:
  // Every page as the window shows it, walking the book with the next arrow.
  QList<Shown> walk() {
    QList<Shown> pages;
    while (view->DataGeral->Recordset().hasCurrent()) {
      const QImage picture = view->ImageFoto->image();
      pages.append({view->TextNumDoc->Text(), view->TextNomeDoc->Text(), view->TextTipoDoc->Text(),
                    view->TextValorDoc->Text(), view->TextObs->Text(), view->TextDataEntrada->Text(),
                    view->TextDataEntrega->Text(), view->RichTextBoxDocumento->toPlainText(), picture.size(),
                    QCryptographicHash::hash(
                        QByteArray::fromRawData(reinterpret_cast<const char*>(picture.constBits()),
                                                picture.sizeInBytes()),
                        QCryptographicHash::Sha1)});
      nextArrow();
    }
    return pages;
  }
};

// A book kept in the Jet format shows the same pages, chapters and
// pictures as the same book kept by the program, and refuses a note with
// the program's own box, leaving its file as it was.
TEST_F(JetBookTest, ShowsTheSamePagesAsTheSameBookAndRefusesANote) {
  const QList<testing_support::JetTable> tables = testing_support::jetBookTables();
  QTemporaryDir jetDir;
  const QString jetPath = jetDir.path() + QStringLiteral("/eBook.bkd");
  testing_support::writeJetFile(jetPath, 4, tables);

  // The same rows in a book of the program's own.
  for (const auto& table : tables) {
    for (const QVariantList& row : table.rows) {
      QVariantMap fields;
      for (int c = 0; c < table.columns.size(); ++c) fields[table.columns[c].name] = row[c];
      book.addRow(table.name, fields);
    }
  }

  openIn(book.dir());
  const QList<Shown> own = walk();
  closeProgram();
  ASSERT_EQ(own.size(), 4);
  EXPECT_EQ(own[0].chapter, QString("Introdução"));
  EXPECT_EQ(own[0].pictureSize, QSize(185, 185));  // the OLE-wrapped bitmap
  EXPECT_GT(own[1].body.size(), 100 * 1000);

  const FileState before = FileState::of(jetPath);
  openIn(jetDir.path());
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  EXPECT_TRUE(view->DataGeral->Recordset().readOnly());
  const QList<Shown> jet = walk();
  ASSERT_EQ(jet.size(), own.size());
  for (int i = 0; i < jet.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(jet[i], own[i]);
  }

  // A chapter seek works in the Jet book as in any book.
  auto& pages = view->DataGeral->Recordset();
  pages.setIndex(QStringLiteral("CAP"));
  pages.seek(QStringLiteral("="), QStringLiteral("capítulo i — o início"));
  ASSERT_FALSE(pages.noMatch());
  EXPECT_EQ(view->TextNumDoc->Text(), QString("3"));

  // A note is refused with the data control's box, which names the Jet
  // format and asks whether to go on without it; No, the default, keeps it
  // in its box.
  repaginate();
  dialogs.clear();
  typeNote(QStringLiteral("nota nova"));
  nextArrow();
  ASSERT_EQ(dialogs.shown().size(), 1) << boxesText(dialogs.shown());
  EXPECT_EQ(dialogs.shown()[0].buttons, 4 + 48 + 256);
  EXPECT_TRUE(dialogs.shown()[0].prompt.startsWith(QStringLiteral("Não foi possível gravar")))
      << boxesText(dialogs.shown());
  EXPECT_TRUE(dialogs.shown()[0].prompt.contains(QStringLiteral("formato Jet (Access)")))
      << boxesText(dialogs.shown());
  EXPECT_EQ(view->TextObs->Text(), QString("nota nova"));
  EXPECT_EQ(view->TextNumDoc->Text(), QString("1"));
  // The window can still be closed: the reader is asked, and says Yes.
  dialogs.answerMessage(runtime::vbYes);
  EXPECT_TRUE(program->forms().unload(QStringLiteral("eBView")));
  ASSERT_EQ(dialogs.shown().size(), 2) << boxesText(dialogs.shown());
  EXPECT_TRUE(dialogs.shown()[1].prompt.endsWith(QStringLiteral("Sair sem as gravar?")));
  EXPECT_FALSE(program->forms().isLoaded(QStringLiteral("eBView")));
  closeProgram();
  EXPECT_TRUE(FileState::of(jetPath) == before);
}

}  // namespace
}  // namespace app_test
