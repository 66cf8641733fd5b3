#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <ostream>

#include "support/jet_writer.h"

namespace testing_support {

// The kinds of damage a Jet (Access) book can suffer that a reader must
// refuse rather than show wrong or missing pages. Each one is a few targeted
// byte changes to the small book of jetDamageBook, as written by the Jet
// writer, so each damaged file stays small and says what it breaks.
struct JetDamage {
  const char* name;
  // The table in which the damage is found; empty when the file as a whole
  // (its size or its catalog) is damaged.
  const char* table;
  // Changes file, the bytes of jetFileBytes(version, jetDamageBook()).
  std::function<void(QByteArray& file, int version)> apply;
};

inline void PrintTo(const JetDamage& damage, std::ostream* os) { *os << damage.name; }

// Every kind, each for Jet 3 and Jet 4.
const QList<JetDamage>& jetDamages();

// The book the damage starts from: Geral with two pages whose long values
// take every stored form (inline, one long-value row, a chain of two), and
// Ficha, Resumo and Prefacio with one row each.
QList<JetTable> jetDamageBook();

// The bytes of jetDamageBook in version (3 or 4) with damage applied.
QByteArray damagedJetBook(const JetDamage& damage, int version);

// The file name under which a damaged book is kept in the fuzz corpus:
// "regress_<name>_jet<version>.bkd".
QString damagedJetBookName(const JetDamage& damage, int version);

}  // namespace testing_support
