// bench_make_book OUT PAGES [BODY]: writes a book of PAGES pages to OUT for
// the benchmarks. With BODY, page 2's body is instead a long RTF document of
// BODY bytes (the text file of bench_make_rtf). Each page has a ~20 KB RTF body and a ~300 KB 24-bit bitmap;
// runs of pages share their chapter and sub-chapter lines and about one
// page in ten is marked. A book that already exists is kept as it is, so
// each size is made once and then reused.

#include "book/error.h"
#include "book/schema.h"
#include "page_content.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>

namespace {

void check(sqlite3* db, int rc, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
  std::fprintf(stderr, "bench_make_book: %s: %s\n", what, sqlite3_errmsg(db));
  std::exit(1);
}

void exec(sqlite3* db, const char* sql) { check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }

void bindText(sqlite3_stmt* s, int index, const QString& text) {
  if (text.isEmpty()) {
    sqlite3_bind_null(s, index);
    return;
  }
  const QByteArray utf8 = text.toUtf8();
  sqlite3_bind_text64(s, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void bindBytes(sqlite3_stmt* s, int index, const QByteArray& bytes, bool text) {
  if (text) {
    sqlite3_bind_text64(s, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
  } else {
    sqlite3_bind_blob64(s, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
  }
}

void writePages(sqlite3* db, int pages, qint64 largeBody) {
  sqlite3_stmt* s = nullptr;
  check(db,
        sqlite3_prepare_v2(
            db,
            "INSERT INTO Geral (NPag, Capitulo, SubCapitulo, DataEntrada, DataModifica, ValorObra, "
            "NotasAutor, Marca) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?10)",
            -1, &s, nullptr),
        "prepare");
  // The picture and the body, kept apart as in every book.
  sqlite3_stmt* picture = nullptr;
  sqlite3_stmt* body = nullptr;
  check(db,
        sqlite3_prepare_v2(db, "INSERT INTO GeralImagem (id, Imagem) VALUES (?1, ?2)", -1, &picture, nullptr),
        "prepare");
  check(db,
        sqlite3_prepare_v2(db, "INSERT INTO GeralPagina (id, Pagina) VALUES (?1, ?2)", -1, &body, nullptr),
        "prepare");
  const QDate start(1999, 3, 1);
  for (int page = 1; page <= pages; ++page) {
    sqlite3_bind_int64(s, 1, page);
    bindText(s, 2, bench::chapterOf(page));
    bindText(s, 3, bench::subChapterOf(page));
    bindText(s, 4, start.addDays(page % 700).toString(QStringLiteral("yyyy-MM-dd")));
    bindText(s, 5, start.addDays(page % 700 + 30).toString(QStringLiteral("yyyy-MM-dd")));
    bindText(s, 6, QStringLiteral("Valor da obra: %1 escudos").arg(1000 + page % 5000));
    bindText(s, 7, QStringLiteral("Nota do autor sobre a página %1.").arg(page));
    bindText(s, 10, bench::markOf(page));
    check(db, sqlite3_step(s), "insert page");
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
    sqlite3_bind_int64(picture, 1, id);
    bindBytes(picture, 2, bench::pageBitmap(page), false);
    check(db, sqlite3_step(picture), "insert picture");
    sqlite3_reset(picture);
    sqlite3_bind_int64(body, 1, id);
    bindBytes(body, 2, page == 2 && largeBody > 0 ? bench::longRtf(largeBody) : bench::pageRtf(page), true);
    check(db, sqlite3_step(body), "insert body");
    sqlite3_reset(body);
    if (page % 4096 == 0) std::fprintf(stderr, "bench_make_book: %d/%d pages\n", page, pages);
  }
  sqlite3_finalize(s);
  sqlite3_finalize(picture);
  sqlite3_finalize(body);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: bench_make_book OUT PAGES [BODY]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  bool ok = false;
  const int pages = QString::fromLocal8Bit(argv[2]).toInt(&ok);
  if (!ok || pages < 1) {
    std::fprintf(stderr, "bench_make_book: PAGES must be a whole number above 0\n");
    return 2;
  }
  const qint64 largeBody = argc == 4 ? QString::fromLocal8Bit(argv[3]).toLongLong(&ok) : 0;
  if (!ok || largeBody < 0) {
    std::fprintf(stderr, "bench_make_book: BODY must be a whole number of bytes\n");
    return 2;
  }
  if (QFileInfo::exists(out)) return 0;

  // Written under another name and renamed when complete, so an
  // interrupted run never leaves a short book to be reused.
  const QString part = out + QStringLiteral(".part");
  QFile::remove(part);
  try {
    book::createBook(part);
  } catch (const book::Error& e) {
    std::fprintf(stderr, "bench_make_book: %s\n", e.what());
    return 1;
  }
  sqlite3* db = nullptr;
  const QByteArray name = QFile::encodeName(part);
  check(db, sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), "open");
  book::registerCollations(db);
  exec(db, "PRAGMA synchronous = OFF");
  exec(db, "PRAGMA journal_mode = OFF");
  exec(db, "BEGIN");
  writePages(db, pages, largeBody);
  exec(db,
       "INSERT INTO Ficha (TOriginal, Autor, Capa, Ilustracapa, Copyrigth) VALUES ('Bodrana', "
       "'Escritora Cotrena', 'Projecto eBook', 'Produção Quorvel', 'Todos os direitos reservados')");
  exec(db, "INSERT INTO Resumo (Sumario) VALUES ('Resumo da obra.')");
  exec(db, "INSERT INTO Prefacio (Epilogo) VALUES ('Epílogo da obra.')");
  exec(db, "COMMIT");
  check(db, sqlite3_close(db), "close");
  if (!QFile::rename(part, out)) {
    std::fprintf(stderr, "bench_make_book: cannot rename %s\n", qPrintable(part));
    return 1;
  }
  return 0;
}
