#include "screens/mod_shell.h"

#include "book/error.h"
#include "runtime/services/paths.h"
#include "runtime/services/shell.h"
#include "runtime/services/shell_stand_in.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

using screens::ModShell::AbreDocumento;
using screens::ModShell::ExtraiPasta;

// The quotes keep an empty string apart from a missing value: one prints as "", the other as
// nullopt.
std::string text(const std::optional<QString>& v) { return v ? '"' + v->toStdString() + '"' : "nullopt"; }
std::string text(const std::optional<qint32>& v) { return v ? std::to_string(*v) : "nullopt"; }

TEST(ExtraiPasta, GivesTheFolderUpToTheLastSeparator) {
  // Paths are built from the platform's own separator, so the same cases hold where it is a slash
  // and where it is a backslash.
  const QString s(runtime::pathSeparator());
  // The separator this platform does not use is an ordinary character.
  const QString other = s == "/" ? "\\" : "/";
  // 32,766 letters and one separator make 32,767 characters, the longest path that is still
  // accepted.
  const QString longFolder = QString(32766, 'a') + s;

  struct Case {
    const char* name;
    QString path;
    // nullopt means that the path has no separator, which is a different answer from an empty
    // folder.
    std::optional<QString> folder;
  };
  const Case cases[] = {
      {"drive, folder and file", "D:" + s + "Livros" + s + "redirecciona.htm", "D:" + s + "Livros" + s},
      {"ends in a separator: whole path", "D:" + s + "Livros" + s, "D:" + s + "Livros" + s},
      {"doubled separator from a root folder", "D:" + s + s + "redirecciona.htm", "D:" + s + s},
      {"no separator", "redirecciona.htm", std::nullopt},
      {"empty path", "", std::nullopt},
      {"other slash only", "D:" + other + "Livros" + other + "redirecciona.htm", std::nullopt},
      {"both slashes: the platform's counts", "D:" + s + "Livros" + other + "a.htm", "D:" + s},
      {"32,767 characters", longFolder, longFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text(ExtraiPasta(c.path)), text(c.folder));
  }
}

TEST(ExtraiPasta, OverflowsPast32767Characters) {
  try {
    // One letter more than the longest accepted case: 32,767 letters and the separator make 32,768
    // characters.
    ExtraiPasta(QString(32767, 'a') + runtime::pathSeparator());
    // Reached only when nothing was thrown; without it a call that returns normally would pass the
    // test.
    ADD_FAILURE() << "no overflow";
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), book::err::kOverflow);
    EXPECT_EQ(e.description().toStdString(), "Capacidade excedida.");
  }
}

// AbreDocumento through the real shell opener and a stand-in xdg-open.
TEST(AbreDocumento, HandsTheDocumentToTheShellInItsFolder) {
  using Options = test::XdgOpenStandIn::Options;
  const QString before = QDir::currentPath();
  struct Case {
    const char* name;
    Options standIn;
    bool relative;  // the path is a bare name in the current folder
    bool exists;
    // The number AbreDocumento returns, or nullopt when xdg-open is installed but its interpreter
    // cannot be run.
    std::optional<qint32> expected;
  };
  const Case cases[] = {
      {"opened in its folder", Options{}, false, true, 42},
      {"bare name: the current folder", Options{}, true, true, 42},
      {"missing file", Options{}, false, false, 2},
      {"no xdg-open installed", Options{.installed = false}, false, true, 31},
      {"xdg-open cannot be started", Options{.interpreter = "/nonexistent/sh"}, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::XdgOpenStandIn standIn(c.standIn);
    const QString docs = standIn.documents();
    // The file is closed when this block ends, before the shell is asked to open it.
    if (c.exists) {
      QFile page(docs + "/redirecciona.htm");
      ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir::setCurrent(docs));
    const QString path =
        c.relative ? QString("redirecciona.htm") : runtime::joinPath(docs, "redirecciona.htm");
    runtime::XdgShell shell(QStringLiteral("xdg-open"), 5000);
    const std::optional<qint32> got = AbreDocumento(shell, path);
    QDir::setCurrent(before);
    EXPECT_EQ(text(got), text(c.expected));
    if (c.expected == 42)
      EXPECT_EQ(standIn.record(), (QStringList{docs, path}));
    else
      EXPECT_FALSE(standIn.record());
  }
}

TEST(AbreDocumento, AFailingFolderStepStillCallsTheShell) {
  test::XdgOpenStandIn standIn({});
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(standIn.documents()));
  runtime::XdgShell shell;
  // Too long for the folder step; the shell is still asked and answers that
  // no such file exists.
  const std::optional<qint32> overflowing = AbreDocumento(shell, QString(40000, 'a'));
  // An empty path has no folder to extract either, and the shell gives the same answer as for a
  // missing file.
  const std::optional<qint32> empty = AbreDocumento(shell, QString());
  QDir::setCurrent(before);
  EXPECT_EQ(text(overflowing), "2");
  EXPECT_EQ(text(empty), "2");
}

}  // namespace
