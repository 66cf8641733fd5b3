// The program as main() builds it, with no services given: real message
// boxes and the xdg-open shell (a stand-in xdg-open on PATH records what it
// is asked to open).

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include "app_support.h"
#include "reader/bookmarks.h"
#include "runtime/services/shell_stand_in.h"
#include "screens/companion_openers.h"
#include "screens/despedida.h"

namespace app_test {
namespace {

// Answers the next modal box once it is up, keeping its text.
void answerNextBox(QString* text) {
  QTimer::singleShot(0, [text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      answerNextBox(text);
      return;
    }
    *text = box->text();
    box->accept();
  });
}

class ProductionServicesTest : public ProgramTest {
 protected:
  void openAsMainDoes() {
    QDir::setCurrent(book.dir());
    program = std::make_unique<app::Program>();
    view = qobject_cast<reader::EbView*>(program->forms().show(QStringLiteral("eBView")));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  }
};

TEST_F(ProductionServicesTest, RealBoxesAndTheDesktopsOpener) {
  book.addPage({.NPag = 1, .Capitulo = QStringLiteral("Um"), .Marca = QStringLiteral("N")});
  QFile page(book.dir() + "/redirecciona.htm");
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<html></html>");
  page.close();
  test::XdgOpenStandIn standIn({});
  openAsMainDoes();

  // "Ir Para" with no marked page: the real box says so.
  QString text;
  answerNextBox(&text);
  click(view->bookmarks()->LabelGOMarca);
  EXPECT_EQ(text, QString("Não existem páginas marcadas!"));

  // The way out, then the logo: the real shell hands the page to xdg-open.
  click(view->findChild<QWidget*>(QStringLiteral("BotLabelSai")));
  auto* farewell = qobject_cast<screens::Despedida*>(program->forms().find(QStringLiteral("Despedida")));
  ASSERT_NE(farewell, nullptr);
  click(farewell->LogoLink);
  ASSERT_TRUE(QTest::qWaitFor([&] { return standIn.record().has_value(); }, 10000));
  const QStringList record = *standIn.record();
  ASSERT_EQ(record.size(), 2);
  EXPECT_EQ(record[1], QFileInfo(page).absoluteFilePath());
}

}  // namespace
}  // namespace app_test
