// Reads arbitrary bytes, written to a file, as a Jet (Access) book into an
// in-memory SQLite book. A damaged file must end in a book::Error: the
// checks before libmdb sees the file keep hostile files away from it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>

#include "book/error.h"
#include "book/jet_reader.h"
#include "book/schema.h"
#include "fuzz_app.h"

namespace {

QString inputPath() {
  static QTemporaryDir* dir = new QTemporaryDir(QDir::tempPath() + "/fuzz_jet-XXXXXX");
  return dir->filePath("eBook.bkd");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ensureFuzzApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = inputPath();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
  try {
    book::registerCollations(db);
    book::createSchema(db);
    book::jet::loadInto(path, db);
  } catch (const book::Error&) {
    // A clear refusal is the expected outcome for a damaged file.
  }
  sqlite3_close(db);
  return 0;
}
