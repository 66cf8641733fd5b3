/*
 * Reads a database that Access itself wrote, to test the Jet reader on a file the project's own
 * fixtures did not produce. The suite downloads and unpacks a Debian package once, and its tests
 * share the path of the database found in it. One test expects the book loader to refuse the file
 * for lack of the book's tables; the other reads the table directly and compares part of it with
 * the output of mdb-export.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "book/error.h"
#include "book/jet_file.h"
#include "book/jet_reader.h"
#include "jet_support.h"

namespace {

// Monitor.mdb, a small database written by Access 2000 itself, as Debian's
// mrtg-contrib ships it among its examples. It is fetched into a temporary
// folder for the run and never kept in the repository.
class AccessWrittenFile : public ::testing::Test {
 protected:
  // Runs once, before the first test. Each failed step returns with s_path still empty, which
  // SetUp turns into a skip, so a machine without apt-get or a network does not report a failure.
  static void SetUpTestSuite() {
    s_dir = std::make_unique<QTemporaryDir>();
    if (!s_dir->isValid()) return;
    QProcess download;
    download.setWorkingDirectory(s_dir->path());
    download.start("apt-get", {"download", "mrtg-contrib"});
    if (!download.waitForFinished(120000) || download.exitCode() != 0) return;
    QDirIterator debs(s_dir->path(), {"mrtg-contrib*.deb"}, QDir::Files);
    if (!debs.hasNext()) return;
    const QString deb = debs.next();
    QProcess unpack;
    unpack.start("dpkg-deb", {"-x", deb, s_dir->filePath("root")});
    if (!unpack.waitForFinished(60000) || unpack.exitCode() != 0) return;
    QDirIterator files(s_dir->filePath("root"), {"Monitor.mdb"}, QDir::Files, QDirIterator::Subdirectories);
    if (files.hasNext()) s_path = files.next();
  }
  static void TearDownTestSuite() {
    // Destroying the QTemporaryDir deletes the download and the unpacked tree, so the path is
    // cleared with it.
    s_dir.reset();
    s_path.clear();
  }
  void SetUp() override {
    if (s_path.isEmpty()) GTEST_SKIP() << "Monitor.mdb from mrtg-contrib could not be fetched";
  }

  static std::unique_ptr<QTemporaryDir> s_dir;
  static QString s_path;
};

std::unique_ptr<QTemporaryDir> AccessWrittenFile::s_dir;
QString AccessWrittenFile::s_path;

TEST_F(AccessWrittenFile, IsNotABook) {
  jet_support::MemoryBook db;
  try {
    book::jet::loadInto(s_path, db.handle());
    FAIL() << "a database without the book's tables was loaded";
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), book::err::kNotABook);
    EXPECT_TRUE(e.description().contains("não é um livro")) << e.what();
  }
}

TEST_F(AccessWrittenFile, ReadsItsTableAsMdbExportDoes) {
  const book::jet::JetFile file(s_path);
  EXPECT_EQ(file.version(), 4);
  ASSERT_EQ(file.tableNames(), QStringList{"Monitor_Authenticate"});
  // Asked for in lower case although the table name has capitals: the lookup has to ignore case.
  const QStringList columns = file.columnNames("monitor_authenticate");
  // An ASSERT, because the indexes below go up to 11 and need all twelve columns.
  ASSERT_EQ(columns.size(), 12);
  EXPECT_EQ(columns.first(), "ID");
  EXPECT_EQ(columns.last(), "Comment");

  QList<QVariantList> rows;
  file.readRows("Monitor_Authenticate", columns, [&](const QVariantList& r) { rows << r; });
  ASSERT_EQ(rows.size(), 1);
  const QVariantList& r = rows.first();
  EXPECT_EQ(r[0], QVariant(1LL));
  EXPECT_EQ(r[1].toDouble(), 1234567890.0);
  EXPECT_EQ(r[2], QVariant(QString("12345678")));
  EXPECT_EQ(r[4], QVariant(QString("nobody@sunnyline.co.za")));
  EXPECT_EQ(r[5], QVariant(true));
  EXPECT_EQ(r[9], QVariant(false));
  // The same moment as serial 36694.8586111111 in the serial date cases: the fraction is 74184
  // seconds, or 20:36:24.
  EXPECT_EQ(r[10].toDateTime(), QDateTime(QDate(2000, 6, 17), QTime(20, 36, 24), Qt::UTC));

  const QList<QStringList> exported = jet_support::mdbExport(s_path, "Monitor_Authenticate");
  ASSERT_EQ(exported.size(), 1);
  ASSERT_EQ(exported[0].size(), columns.size());
  EXPECT_EQ(exported[0][11], r[11].toString());
  EXPECT_EQ(exported[0][10], r[10].toDateTime().toString("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace
