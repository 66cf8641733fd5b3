// Writes the generated seeds of the fuzz corpus into the folder given as the
// first argument: Jet 3 and Jet 4 books (fuzz_jet) and bitmaps, bare and
// OLE-wrapped (fuzz_picture). The hand-written RTF seeds are kept as files.
//
//   fuzz_seeds --damaged CORPUS_DIR
// writes instead the damaged Jet books, one per kind of damage and version,
// as the regression cases kept in fuzz/corpus/fuzz_jet (regress_*.bkd).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

#include "support/jet_damage.h"
#include "support/jet_writer.h"

using namespace testing_support;

namespace {

bool save(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes) == bytes.size();
}

// A small book: the four tables with one short row each, so the seed stays
// a few pages long.
QList<JetTable> tinyBook() {
  JetTable geral{
      "Geral",
      jetPageColumns(50),
      {{1, QString("Capítulo"), QString("Um"), QDate(2001, 2, 3), QDate(2001, 2, 4), QString("v"),
        QString("nota"), oleWrapBitmap(bitmapBytes(2, 2)), QString("{\\rtf1 Ol\\'e1}"), QString("S")}}};
  JetTable ficha{"Ficha",
                 {{"TOriginal", JetType::Text},
                  {"Autor", JetType::Text},
                  {"Capa", JetType::Text},
                  {"Ilustracapa", JetType::Text},
                  {"Copyrigth", JetType::Text}},
                 {{QString("T"), QString("A"), QString("C"), QString("I"), QString("R")}}};
  JetTable resumo{"Resumo", {{"Sumario", JetType::Memo}}, {{QString("Resumo")}}};
  JetTable prefacio{"Prefacio", {{"Epilogo", JetType::Memo}}, {{QString("Fim")}}};
  return {geral, ficha, resumo, prefacio};
}

}  // namespace

int main(int argc, char** argv) {
  const bool damaged = argc == 3 && qstrcmp(argv[1], "--damaged") == 0;
  if (argc != 2 && !damaged) {
    std::fprintf(stderr, "usage: fuzz_seeds [--damaged] CORPUS_DIR\n");
    return 2;
  }
  const QDir corpus(QString::fromLocal8Bit(argv[argc - 1]));
  corpus.mkpath("fuzz_jet");
  if (damaged) {
    bool ok = true;
    for (const JetDamage& damage : jetDamages())
      for (int version : {3, 4})
        ok &= save(corpus.filePath("fuzz_jet/" + damagedJetBookName(damage, version)),
                   damagedJetBook(damage, version));
    return ok ? 0 : 1;
  }
  corpus.mkpath("fuzz_picture");
  bool ok = true;
  ok &= save(corpus.filePath("fuzz_jet/tiny_jet4.bkd"), jetFileBytes(4, tinyBook()));
  ok &= save(corpus.filePath("fuzz_jet/tiny_jet3.bkd"), jetFileBytes(3, tinyBook()));
  QList<JetTable> noFicha = tinyBook();
  noFicha.removeAt(1);
  ok &= save(corpus.filePath("fuzz_jet/no_ficha_jet4.bkd"), jetFileBytes(4, noFicha));
  ok &= save(corpus.filePath("fuzz_picture/bitmap_4x3.bmp"), bitmapBytes(4, 3));
  ok &= save(corpus.filePath("fuzz_picture/ole_bitmap_3x2.bin"), oleWrapBitmap(bitmapBytes(3, 2)));
  ok &= save(corpus.filePath("fuzz_picture/ole_pbrush_2x2.bin"),
             oleWrapBitmap(bitmapBytes(2, 2), "Paintbrush Picture", "PBrush"));
  return ok ? 0 : 1;
}
