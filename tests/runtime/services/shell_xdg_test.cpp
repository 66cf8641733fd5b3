#include "runtime/services/shell.h"

#include "runtime/services/paths.h"
#include "runtime/services/shell_stand_in.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

void touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<html></html>\n");
}

// What the stand-in saw: working folder, then each argument.
using Record = std::optional<QStringList>;

struct ShellCase {
  const char* name;
  test::XdgOpenStandIn::Options standIn;
  QString operation;
  // Builds (file, directory) inside the documents folder `docs`, which
  // holds "pagina.htm".
  std::function<std::pair<QString, QString>(const QString& docs)> request;
  // nullopt is the expected answer when xdg-open exists but cannot be started; with none installed
  // the answer is 31.
  std::optional<qint32> expected;
  // The expected record, from `docs`; nullptr: xdg-open must not have run.
  std::function<Record(const QString& docs)> record;
};

// Turns an answer into text so that a failed comparison shows the number or "nullopt".
std::string text(const std::optional<qint32>& v) { return v ? std::to_string(*v) : std::string("nullopt"); }

TEST(XdgShell, AnswersLikeTheShellCall) {
  using Options = test::XdgOpenStandIn::Options;
  auto abs = [](const QString& docs) { return std::pair{docs + "/pagina.htm", docs}; };
  auto ran = [](const QString& docs) { return Record(QStringList{docs, docs + "/pagina.htm"}); };
  // An empty Record equals what record() returns when the script left no file.
  auto notRun = [](const QString&) { return Record(); };

  const ShellCase cases[] = {
      {"opened", Options{}, "", abs, 42, ran},
      {"opened with the open operation", Options{}, "open", abs, 42, ran},
      {"relative file in the working folder", Options{}, "",
       [](const QString& docs) {
         // The trailing slash is absent from the expected record, since the script prints its
         // working folder with pwd -P. The file name must arrive still relative, as it was passed.
         return std::pair{QString("pagina.htm"), docs + "/"};
       },
       42,
       [](const QString& docs) {
         return Record(QStringList{docs, "pagina.htm"});
       }},
      {"xdg-open finds no file", Options{.exitCode = 2}, "", abs, 2, ran},
      {"xdg-open finds no program", Options{.exitCode = 3}, "", abs, 31, ran},
      {"the program fails", Options{.exitCode = 4}, "", abs, 31, ran},
      {"still running after the wait", Options{.sleepSeconds = 5}, "", abs, 42, ran},
      {"missing file", Options{}, "",
       [](const QString& docs) {
         return std::pair{docs + "/falta.htm", docs};
       },
       2, notRun},
      {"missing folder of the file", Options{}, "",
       [](const QString& docs) {
         // The folder of the file is missing here, which gives 3; a missing file in an existing
         // folder gives 2.
         return std::pair{docs + "/falta/pagina.htm", docs};
       },
       3, notRun},
      {"missing working folder", Options{}, "",
       [](const QString& docs) {
         return std::pair{docs + "/pagina.htm", docs + "/falta"};
       },
       3, notRun},
      {"empty file", Options{}, "",
       [](const QString& docs) {
         return std::pair{QString(), docs};
       },
       2, notRun},
      {"operation other than open", Options{}, "print", abs, 31, notRun},
      {"no xdg-open installed", Options{.installed = false}, "", abs, 31, notRun},
      {"xdg-open cannot be started", Options{.interpreter = "/nonexistent/sh"}, "", abs, std::nullopt,
       notRun},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to exist before the shell call, as its constructor changes PATH; its destructor restores
    // PATH at the end of the row.
    test::XdgOpenStandIn standIn(c.standIn);
    const QString docs = standIn.documents();
    touch(docs + "/pagina.htm");
    const auto [file, directory] = c.request(docs);
    // The sleeping row's script runs for 5 seconds, longer than the wait given here, and still
    // counts as opened with 42. Its record is complete by then because it is written before the
    // sleep.
    runtime::XdgShell shell(QStringLiteral("xdg-open"), 1000);
    const std::optional<qint32> got = shell.shellExecute(c.operation, file, QString(), directory, 1);
    EXPECT_EQ(text(got), text(c.expected));
    EXPECT_EQ(standIn.record(), c.record(docs));
  }
}

TEST(Paths, JoinAndSplitWithThePlatformSeparator) {
  const QChar sep = runtime::pathSeparator();
#ifdef Q_OS_WIN
  EXPECT_EQ(sep, QLatin1Char('\\'));
#else
  EXPECT_EQ(sep, QLatin1Char('/'));
#endif
  struct Case {
    const char* name;
    QString folder;
    QString joined;
    int last;
  };
  // The last column is the index of the final separator: "D:", a separator and "Livros" take 2 + 1
  // + 6 = 9 characters, so the one added by joinPath is at 9. For the folder that already ends in
  // a separator the doubled one is at 3, and for an empty folder it is at 0.
  const Case cases[] = {
      {"plain folder", "D:" + QString(sep) + "Livros", "D:" + QString(sep) + "Livros" + sep + "a.htm", 9},
      {"folder ending in a separator keeps both", "D:" + QString(sep), "D:" + QString(sep) + sep + "a.htm",
       3},
      {"empty folder", "", QString(sep) + "a.htm", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runtime::joinPath(c.folder, "a.htm"), c.joined);
    EXPECT_EQ(runtime::lastSeparator(c.joined), c.last);
  }
  // Without a separator the result is -1, which also holds for an empty string.
  EXPECT_EQ(runtime::lastSeparator("a.htm"), -1);
  EXPECT_EQ(runtime::lastSeparator(""), -1);
}

}  // namespace
