// Every input of the fuzz corpus of the Jet reader, read into an in-memory
// book: each sound seed loads with every row it was written with, each
// regression case (regress_*) ends in a book::Error with a Portuguese
// description, and the damaged books of every named kind are among them and
// called damaged.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

#include <functional>
#include <map>

#include "book/error.h"
#include "book/jet_reader.h"
#include "book/messages.h"
#include "book/schema.h"
#include "jet_support.h"
#include "support/jet_damage.h"

namespace {

const QString kCorpus = QStringLiteral(EBOOK_SOURCE_DIR "/fuzz/corpus/fuzz_jet");

// What a sound seed loads: checked on the book it filled.
using SeedCheck = std::function<void(const jet_support::MemoryBook&)>;

void tinyBookLoaded(const jet_support::MemoryBook& db) {
  const QList<QVariantList> geral = db.rows("Geral");
  ASSERT_EQ(geral.size(), 1);
  EXPECT_EQ(geral[0][0], QVariant(1LL));
  EXPECT_EQ(geral[0][1], QVariant(QStringLiteral("Capítulo")));
  EXPECT_EQ(geral[0][3], QVariant(QStringLiteral("2001-02-03")));
  EXPECT_EQ(geral[0][6], QVariant(QStringLiteral("nota")));
  EXPECT_TRUE(geral[0][7].toByteArray().startsWith("\x15\x1C"));
  EXPECT_EQ(geral[0][8], QVariant(QStringLiteral("{\\rtf1 Ol\\'e1}")));
  ASSERT_EQ(db.rows("Ficha").size(), 1);
  EXPECT_EQ(db.rows("Ficha")[0][1], QVariant(QStringLiteral("A")));
  ASSERT_EQ(db.rows("Resumo").size(), 1);
  EXPECT_EQ(db.rows("Resumo")[0][0], QVariant(QStringLiteral("Resumo")));
  ASSERT_EQ(db.rows("Prefacio").size(), 1);
  EXPECT_EQ(db.rows("Prefacio")[0][0], QVariant(QStringLiteral("Fim")));
}

// The kept seeds that are not regression cases, and what each must give:
// a check of the loaded book, or the error number it is refused with.
struct Seed {
  SeedCheck loads;
  int refusedWith = 0;
};
const std::map<QString, Seed>& seeds() {
  static const std::map<QString, Seed> m = {
      {QStringLiteral("tiny_jet3.bkd"), {tinyBookLoaded}},
      {QStringLiteral("tiny_jet4.bkd"), {tinyBookLoaded}},
      {QStringLiteral("no_ficha_jet4.bkd"), {nullptr, book::err::kNoSuchTable}},
  };
  return m;
}

// The description the damaged book of each named kind must be refused with.
std::map<QString, QString> damagedBooks() {
  std::map<QString, QString> m;
  for (const testing_support::JetDamage& d : testing_support::jetDamages()) {
    for (int version : {3, 4}) {
      const QString name = testing_support::damagedJetBookName(d, version);
      const QString path = QDir(kCorpus).filePath(name);
      m[name] = *d.table ? book::msg::jetTableDamaged(path, QString::fromLatin1(d.table))
                         : book::msg::jetDamaged(path);
    }
  }
  return m;
}

TEST(JetCorpus, EveryInputLoadsOrIsRefusedClearly) {
  const QDir dir(kCorpus);
  const QStringList names = dir.entryList(QDir::Files, QDir::Name);
  const std::map<QString, QString> damaged = damagedBooks();
  int loaded = 0;
  int refused = 0;
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const bool regression = name.startsWith(QLatin1String("regress_"));
    const auto seed = seeds().find(name);
    if (!regression && seed == seeds().end()) {
      ADD_FAILURE() << "a kept seed with no expectation: add it to seeds()";
      continue;
    }
    jet_support::MemoryBook db;
    try {
      book::jet::loadInto(dir.filePath(name), db.handle());
      ++loaded;
      EXPECT_FALSE(regression) << "a regression case loaded";
      if (!regression) {
        EXPECT_EQ(seed->second.refusedWith, 0) << "loaded a seed that must be refused";
        if (seed->second.loads) seed->second.loads(db);
      }
    } catch (const book::Error& e) {
      ++refused;
      EXPECT_FALSE(e.description().isEmpty());
      if (!regression) {
        EXPECT_EQ(e.number(), seed->second.refusedWith) << e.what();
      }
      const auto kind = damaged.find(name);
      if (kind != damaged.end()) {
        EXPECT_EQ(e.number(), book::err::kNotABook) << e.what();
        EXPECT_EQ(e.description(), kind->second);
      }
    }
    for (const char* table : {"Geral", "Ficha", "Resumo", "Prefacio"})
      if (regression) {
        EXPECT_TRUE(db.rows(table).isEmpty()) << table;
      }
  }
  EXPECT_EQ(loaded, 2);
  EXPECT_GE(refused, int(damaged.size()) + 1);
}

// Every named kind of damage, Jet 3 and Jet 4, is kept in the corpus (write
// them with "fuzz_seeds --damaged fuzz/corpus" from the fuzz build).
TEST(JetCorpus, HoldsTheDamagedBookOfEveryKind) {
  const QSet<QString> names = [] {
    const QStringList list = QDir(kCorpus).entryList(QDir::Files);
    return QSet<QString>(list.begin(), list.end());
  }();
  for (const auto& [name, description] : damagedBooks())
    EXPECT_TRUE(names.contains(name)) << name.toStdString();
  for (const auto& [name, seed] : seeds()) EXPECT_TRUE(names.contains(name)) << name.toStdString();
}

}  // namespace
