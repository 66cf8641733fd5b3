// Every input of the fuzz corpus of the Jet reader, the regression cases of
// faults once found among them, read into an in-memory book: a sound file
// loads, a damaged one ends in a book::Error with a Portuguese description.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include "book/error.h"
#include "book/jet_reader.h"
#include "book/schema.h"

namespace {

TEST(JetCorpus, EveryInputLoadsOrIsRefusedClearly) {
  const QDir dir(QStringLiteral(EBOOK_SOURCE_DIR "/fuzz/corpus/fuzz_jet"));
  const QStringList names = dir.entryList(QDir::Files, QDir::Name);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    book::registerCollations(db);
    book::createSchema(db);
    bool refused = false;
    try {
      book::jet::loadInto(dir.filePath(name), db);
    } catch (const book::Error& e) {
      refused = true;
      EXPECT_FALSE(e.description().isEmpty());
    }
    sqlite3_close(db);
    if (name.startsWith(QLatin1String("regress_"))) {
      EXPECT_TRUE(refused);
    }
  }
}

}  // namespace
