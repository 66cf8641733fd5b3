#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace book::jet {

// True when the first bytes of a file carry the Jet signature
// ("Standard Jet DB" at offset 4).
bool hasJetSignature(const QByteArray& head);

// Reads the tables Geral, Ficha, Resumo and Prefacio of the Jet (Access)
// file at path through libmdb into db, a connection on which
// book::createSchema has run. Rows keep their stored order.
// Throws book::Error (kNotABook, kNoSuchTable, kNoSuchField) with a clear
// Portuguese description when the file is damaged or lacks a table or field.
void loadInto(const QString& path, sqlite3* db);

}  // namespace book::jet
