/*
 * Exercises the folder, drive and file list widgets against real folders on disk. The fixture
 * builds a small tree in a temporary folder and a shown host widget, and the tests create their
 * lists on that host. Paths are set by code, mouse or keyboard, then the entries, the current path
 * and the number of signals are compared. Pattern matching is checked apart from the widgets,
 * through a table of names.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "book/error.h"
#include "runtime/services/file_lists.h"
#include "runtime/services/paths.h"
#include "support/printers.h"

namespace {

// Brings a path to one spelling, without doubled separators or dot parts and with the platform's
// separator, so that expected paths can be compared as plain strings.
QString native(const QString& p) { return QDir::toNativeSeparators(QDir::cleanPath(p)); }

void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Entry texts in row order. Trimming removes the indentation that the folder list puts before its
// entries.
QStringList texts(const QListWidget& list) {
  QStringList t;
  for (int i = 0; i < list.count(); ++i) t << list.item(i)->text().trimmed();
  return t;
}

struct MatchCase {
  const char* name;
  const char* pattern;
  const char* file;
  bool matches;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

// A pattern has to cover the whole name: "d.rtfx" and "e.txt.bak" both contain a listed extension
// and still must not match. A blank after the semicolon is not part of the next pattern.
const MatchCase kMatches[] = {
    {"LowerRtf", "*.rtf;*.txt", "a.rtf", true},
    {"UpperRtf", "*.rtf;*.txt", "A.RTF", true},
    {"MixedTxt", "*.rtf;*.txt", "nota.TxT", true},
    {"BlankAfterSemicolon", "*.Rtf; *.Txt", "b.txt", true},
    {"Doc", "*.rtf;*.txt", "c.doc", false},
    {"LongerExtension", "*.rtf;*.txt", "d.rtfx", false},
    {"BackupOfText", "*.rtf;*.txt", "e.txt.bak", false},
    {"UpperBitmap", "*.bmp", "FOTO.BMP", true},
    {"PngIsNoBitmap", "*.bmp", "foto.png", false},
};

class FileListMatchTest : public ::testing::TestWithParam<MatchCase> {};

}  // namespace

TEST_P(FileListMatchTest, MatchesRegardlessOfCase) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(runtime::FileList::matches(c.pattern, c.file), c.matches);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Patterns, FileListMatchTest, ::testing::ValuesIn(kMatches),
                         [](const auto& info) { return std::string(info.param.name); });

class FileListsTest : public ::testing::Test {
 protected:
  // The mixed case of the names is deliberate input for the order checks: by character code "Y"
  // would come before "a", and "D.Rtf" before "a.rtf".
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    root = native(dir.path());
    nested = native(dir.path() + "/um/dois/tres");
    QDir().mkpath(nested + "/x");
    QDir().mkpath(nested + "/Y");
    QDir().mkpath(nested + "/a");
    for (const char* name : {"b.TXT", "a.rtf", "c.doc", "D.Rtf"}) touch(runtime::joinPath(nested, name));
    host.resize(400, 400);
    host.show();
  }
  QTemporaryDir dir;
  QString root, nested;
  // Parent of the lists. A test's lists are locals and are destroyed before this member, so the
  // host does not delete them a second time.
  QWidget host;
};

TEST_F(FileListsTest, FolderListShowsTheChainDownToTheFolderThenItsSubfolders) {
  runtime::DirList list(&host, "Dir1");
  QSignalSpy changes(&list, &runtime::DirList::Change);
  list.setPath(nested);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(list.Path(), nested);
  const QStringList t = texts(list);
  ASSERT_GE(t.size(), 7);
  // Counted from the end, because the number of entries above "um" depends on where the temporary
  // folder lies. The last rows are n-5 "dois", n-4 "tres", then the subfolders "a", "x" and "Y" at
  // n-3 to n-1, sorted regardless of case.
  EXPECT_EQ(t.mid(t.size() - 6), (QStringList{"um", "dois", "tres", "a", "x", "Y"}));
  const int n = list.count();
  EXPECT_EQ(list.entryPath(n - 4), nested);
  EXPECT_EQ(list.entryPath(n - 5), native(dir.path() + "/um/dois"));
  EXPECT_EQ(list.entryPath(n - 1), runtime::joinPath(nested, "Y"));
  EXPECT_EQ(list.currentRow(), n - 4);
  // The chain starts at the root of the folder's volume.
  EXPECT_EQ(list.entryPath(0), runtime::DriveList::rootOfDrive(runtime::DriveList::driveOf(nested)));
  // Each entry is indented under the one before it in the chain.
  EXPECT_GT(list.item(n - 4)->text().indexOf("tres"), list.item(n - 5)->text().indexOf("dois"));
}

TEST_F(FileListsTest, DoubleClickOrEnterOpensAnEntry) {
  runtime::DirList list(&host, "Dir1");
  list.resize(300, 380);
  list.show();
  list.setPath(nested);
  // Created after setPath, so the Change raised by that first listing is not counted below.
  QSignalSpy changes(&list, &runtime::DirList::Change);
  // The subfolders end in "x", "Y", so the last row but one is "x".
  const int x = list.count() - 2;
  // A press and release, then the double-click event that the window
  // system sends for the second press.
  const QPoint at = list.visualItemRect(list.item(x)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &twice);
  EXPECT_EQ(list.Path(), runtime::joinPath(nested, "x"));
  // One Change for the click and the double click together: the single click selects without
  // opening.
  EXPECT_EQ(changes.count(), 1);
  // Back up to "dois" with the keys.
  list.setCurrentRow(list.count() - 3);  // the chain now ends in dois, tres, x
  ASSERT_EQ(list.item(list.currentRow())->text().trimmed(), QString("dois"));
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(list.Path(), native(dir.path() + "/um/dois"));
  EXPECT_EQ(changes.count(), 2);
}

TEST_F(FileListsTest, AMissingFolderIsRefusedAndTheListStays) {
  runtime::DirList list(&host, "Dir1");
  list.setPath(nested);
  QSignalSpy changes(&list, &runtime::DirList::Change);
  try {
    list.setPath(nested + "/nao-existe");
    // Reached only when setPath returns normally; a throw goes straight to the checks of the
    // error.
    ADD_FAILURE() << "no error";
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), 76);
    EXPECT_TRUE(e.description().startsWith("Caminho não encontrado"));
  }
  // A refused path leaves the old path in place and raises no Change.
  EXPECT_EQ(list.Path(), nested);
  EXPECT_EQ(changes.count(), 0);
}

TEST_F(FileListsTest, ADriveTextTakesTheProcesssCurrentFolderOnThatDrive) {
  const QString previous = QDir::currentPath();
  QDir::setCurrent(nested);
  runtime::DirList list(&host, "Dir1");
  // Moves the list away from the nested folder first, so that finding it there afterwards is the
  // work of the drive text.
  list.setPath(root);
  list.setPath(runtime::DriveList::driveOf(nested));
  EXPECT_EQ(list.Path(), nested);
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  QDir::setCurrent(previous);
}

TEST_F(FileListsTest, DriveListStartsOnTheCurrentFoldersVolumeAndRaisesChange) {
  runtime::DriveList drives(&host, "Drive1");
  ASSERT_GT(drives.count(), 0);
  EXPECT_EQ(drives.Drive(), runtime::DriveList::driveOf(QDir::currentPath()));
  EXPECT_TRUE(drives.Drive().endsWith("]"));
  QSignalSpy changes(&drives, &runtime::DriveList::Change);
  drives.setDrive(drives.itemText(drives.count() - 1));
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(drives.Drive(), drives.itemText(drives.count() - 1));
  EXPECT_THROW(drives.setDrive("Z:\\ [nenhum]"), book::Error);
  EXPECT_THROW(drives.setDrive("/nao/existe/de/todo"), book::Error);
  drives.setDrive(root);  // a folder names the volume that holds it
  EXPECT_EQ(drives.Drive(), runtime::DriveList::driveOf(root));
  // The first setDrive raised one Change and the folder path another; the two refused drives in
  // between raised none.
  EXPECT_EQ(changes.count(), 2);
}

// A volume mounted while the program runs shows in the next drive list, and
// is gone from the one after it is unmounted (root only: it mounts a tmpfs).
TEST_F(FileListsTest, DriveListsFollowTheVolumesMountedNow) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  QTemporaryDir mountPoint;
  ASSERT_TRUE(mountPoint.isValid());
  const QString where = native(mountPoint.path());
  // Builds a new list at each call, since the test is about what a list holds when it is made.
  const auto listed = [&] {
    runtime::DriveList drives(&host, "Drive1");
    for (int i = 0; i < drives.count(); ++i)
      if (drives.itemText(i).startsWith(where + " [")) return true;
    return false;
  };
  ASSERT_FALSE(listed());
  if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint.path()}) != 0)
    GTEST_SKIP() << "no tmpfs could be mounted here";
  // The result is kept and checked after umount, so a failed expectation cannot leave the tmpfs
  // mounted or keep the temporary folder from being removed.
  const bool whileMounted = listed();
  QProcess::execute("umount", {mountPoint.path()});
  EXPECT_TRUE(whileMounted);
  EXPECT_FALSE(listed());
}

TEST_F(FileListsTest, FileListShowsMatchingFilesByNameWithNoneChosen) {
  runtime::FileList files(&host, "File1");
  files.setPattern("*.rtf;*.txt");
  files.setPath(nested);
  EXPECT_EQ(files.Path(), nested);
  // "c.doc" is filtered out, the subfolders are not listed, and the order ignores case, which puts
  // "D.Rtf" last.
  EXPECT_EQ(texts(files), (QStringList{"a.rtf", "b.TXT", "D.Rtf"}));
  EXPECT_EQ(files.FileName(), QString());
  EXPECT_THROW(files.setPath(nested + "/nao-existe"), book::Error);
}

TEST_F(FileListsTest, AClickOrAnArrowKeyRaisesClickOnce) {
  runtime::FileList files(&host, "File1");
  files.setPattern("*.rtf;*.txt");
  files.setPath(nested);
  files.resize(200, 200);
  files.show();
  QSignalSpy clicks(&files, &runtime::FileList::Click);
  QStringList chosen;
  // Reads FileName while the signal is being raised, so the new choice must already be in place at
  // that moment.
  QObject::connect(&files, &runtime::FileList::Click, [&] { chosen << files.FileName(); });
  QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, files.visualItemRect(files.item(1)).center());
  EXPECT_EQ(chosen, QStringList{"b.TXT"});
  QTest::keyClick(&files, Qt::Key_Down);
  QTest::keyClick(&files, Qt::Key_Up);
  EXPECT_EQ(chosen, (QStringList{"b.TXT", "D.Rtf", "b.TXT"}));
  // A click on the entry already chosen raises Click too.
  QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, files.visualItemRect(files.item(1)).center());
  // Two mouse clicks and two arrow keys make four.
  EXPECT_EQ(clicks.count(), 4);
  // Listing another folder raises none.
  files.setPath(root);
  EXPECT_EQ(clicks.count(), 4);
}
