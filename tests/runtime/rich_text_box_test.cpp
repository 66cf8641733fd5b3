// The page body's box reads long bodies in the background: the window goes
// on meanwhile, what is shown is always the last value given, and loading
// is no change of the bound control.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QThreadPool>

#include <functional>
#include <memory>

#include "rtf/rtf.h"
#include "runtime/rich_text_box.h"

namespace {

// An RTF body of at least bytes bytes whose text ends with last.
QByteArray body(qsizetype bytes, const QString& last) {
  QByteArray rtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
  while (rtf.size() < bytes) rtf += "Linha {\\b de} texto da p\\'e1gina grande.\\par\n";
  return rtf + last.toLatin1() + "\\par}";
}

QByteArray longBody(const QString& last) { return body(runtime::RichTextBox::kBackgroundBytes + 1000, last); }

QString lastLine(const runtime::RichTextBox& box) { return box.toPlainText().trimmed().split('\n').last(); }

class RichTextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box = std::make_unique<runtime::RichTextBox>(nullptr, QStringLiteral("RichTextBoxDocumento"));
    box->resize(400, 300);
    box->show();
  }
  void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }
  // Every background read done and its result delivered.
  void settle() {
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);
  }
  std::unique_ptr<runtime::RichTextBox> box;
};

TEST_F(RichTextBoxTest, ALongBodyIsReadInTheBackgroundAndShownWhenRead) {
  box->setLocked(false);
  box->showValue(longBody(QStringLiteral("Fim.")));
  // showValue has returned before the body is read: the window goes on.
  EXPECT_TRUE(box->isLoading());
  EXPECT_TRUE(box->isReadOnly());  // what is typed now would be lost
  EXPECT_FALSE(box->isChanged());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !box->isLoading(); }, 60000));
  EXPECT_EQ(lastLine(*box), QStringLiteral("Fim."));
  EXPECT_TRUE(box->toPlainText().startsWith(QStringLiteral("Linha de texto da página grande.")));
  EXPECT_FALSE(box->isChanged());
  EXPECT_FALSE(box->isReadOnly());  // unlocked again
  // The shown document is the box's own: typing is a change again.
  QTest::keyClick(box.get(), Qt::Key_X);
  EXPECT_TRUE(box->isChanged());
}

TEST_F(RichTextBoxTest, AShortBodyIsShownAtOnce) {
  box->showValue(body(1000, QStringLiteral("Curta.")));
  EXPECT_FALSE(box->isLoading());
  EXPECT_EQ(lastLine(*box), QStringLiteral("Curta."));
}

struct SecondValue {
  const char* name;
  std::function<QVariant()> value;
  QString shown;  // the last line shown in the end
};

void PrintTo(const SecondValue& c, std::ostream* os) { *os << c.name; }

class SecondValueTest : public RichTextBoxTest, public ::testing::WithParamInterface<SecondValue> {};

TEST_P(SecondValueTest, AValueShownWhileABodyLoadsReplacesIt) {
  box->showValue(longBody(QStringLiteral("Primeira.")));
  box->showValue(GetParam().value());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !box->isLoading(); }, 60000));
  settle();  // the first body's read, too, has ended by now
  EXPECT_EQ(box->toPlainText().isEmpty() ? QString() : lastLine(*box), GetParam().shown);
  EXPECT_FALSE(box->isChanged());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondValueTest,
    ::testing::Values(SecondValue{"short_body",
                                  [] { return QVariant(body(500, QStringLiteral("Segunda."))); },
                                  QStringLiteral("Segunda.")},
                      SecondValue{"long_body", [] { return QVariant(longBody(QStringLiteral("Segunda."))); },
                                  QStringLiteral("Segunda.")},
                      SecondValue{"no_row", [] { return QVariant(); }, QString()},
                      SecondValue{"plain_text", [] { return QVariant(QStringLiteral("Só texto.")); },
                                  QStringLiteral("Só texto.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichTextBoxTest, TheContentAskedForWhileABodyLoadsIsThatBody) {
  box->showValue(longBody(QStringLiteral("Fim.")));
  ASSERT_TRUE(box->isLoading());
  const QByteArray stored = box->TextRTF();
  EXPECT_FALSE(box->isLoading());
  QTextDocument read;
  ASSERT_TRUE(rtf::read(stored, &read));
  EXPECT_EQ(read.toPlainText().trimmed().split('\n').last(), QStringLiteral("Fim."));
  EXPECT_EQ(lastLine(*box), QStringLiteral("Fim."));
  EXPECT_FALSE(box->isChanged());
}

TEST_F(RichTextBoxTest, AFileLoadedWhileABodyLoadsReplacesIt) {
  box->setLocked(false);
  box->showValue(longBody(QStringLiteral("Primeira.")));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("novo.rtf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{\\rtf1 Importado.\\par}");
  file.close();
  box->LoadFile(path);
  EXPECT_FALSE(box->isLoading());
  settle();
  EXPECT_EQ(lastLine(*box), QStringLiteral("Importado."));
  EXPECT_TRUE(box->isChanged());
}

}  // namespace
