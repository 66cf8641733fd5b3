#include "support/jet_damage.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

#include <stdexcept>

#include "base/little_endian.h"

namespace testing_support {

namespace {

int pageSize(int version) { return version == 3 ? 2048 : 4096; }
int pageHeader(int version) { return version == 3 ? 10 : 14; }

using base::le16;
using base::le32;
void put16(QByteArray& f, qint64 at, quint32 v) { base::putLe16(f, at, v); }
void put32(QByteArray& f, qint64 at, quint32 v) { base::putLe32(f, at, v); }

// Where the writer put things, found the way a reader finds them.
struct Layout {
  int version;
  QList<int> definitions;  // type 0x02 pages: MSysObjects, Geral, Ficha, Resumo, Prefacio
  QList<int> catalogData;  // data pages owned by MSysObjects (page 2)
  QList<int> geralData;    // data pages owned by Geral

  qint64 pageStart(int page) const { return qint64(page) * pageSize(version); }
  // Offset in the file of the row-offset entry of row on page.
  qint64 rowEntry(int page, int row) const { return pageStart(page) + pageHeader(version) + 2 * row; }
  // The bytes [start, end) of row on page, as offsets in the file.
  std::pair<qint64, qint64> row(const QByteArray& f, int page, int row) const {
    const qint64 start = le16(f, rowEntry(page, row)) & 0x1FFF;
    const qint64 end = row == 0 ? pageSize(version) : le16(f, rowEntry(page, row - 1)) & 0x1FFF;
    return {pageStart(page) + start, pageStart(page) + end};
  }
  // Offset in the file of the variable slot var of a Geral row (7 variable
  // columns, 10 columns in all; Jet 3 rows here are short enough to have no
  // jump table).
  qint64 slot(const QByteArray& f, int row, int var) const {
    const auto [start, end] = this->row(f, geralData.first(), row);
    const int mask = 2;
    const qint64 offset =
        version == 4 ? le16(f, end - mask - 2 - 2 * (var + 1)) : quint8(f[end - mask - 1 - 1 - var]);
    return start + offset;
  }
  // Offset in the file of the definition field at jet4 (Jet 4) or jet3.
  qint64 geralField(int jet4, int jet3) const {
    return pageStart(definitions[1]) + (version == 4 ? jet4 : jet3);
  }
};

Layout layoutOf(const QByteArray& f, int version) {
  Layout l{version, {}, {}, {}};
  const int size = pageSize(version);
  for (int n = 0; n < f.size() / size; ++n)
    if (f[qint64(n) * size] == 0x02) l.definitions << n;
  if (l.definitions.size() != 5) throw std::runtime_error("jet damage: the book has not five tables");
  for (int n = 0; n < f.size() / size; ++n) {
    const qint64 at = qint64(n) * size;
    if (f[at] != 0x01) continue;
    if (le32(f, at + 4) == 2) l.catalogData << n;
    if (le32(f, at + 4) == quint32(l.definitions[1])) l.geralData << n;
  }
  if (l.catalogData.isEmpty() || l.geralData.isEmpty())
    throw std::runtime_error("jet damage: no catalog or Geral data page");
  return l;
}

// Geral's variable columns: Capitulo 0, SubCapitulo 1, ValorObra 2,
// NotasAutor 3, Imagem 4, Pagina 5, Marca 6.
constexpr int kNotas = 3;
constexpr int kImagem = 4;
constexpr int kPagina = 5;

void scramble(QByteArray& f, qint64 from, qint64 to, quint32 seed) {
  QRandomGenerator random(seed);
  for (qint64 at = from; at < to; ++at) f[at] = char(random.generate());
}

QString repeatTo(const QString& unit, int length) {
  QString s;
  while (s.size() < length) s += unit;
  s.truncate(length);
  return s;
}

using Apply = std::function<void(QByteArray&, const Layout&)>;

struct Kind {
  const char* name;
  const char* table;
  Apply apply;
};

const QList<Kind>& kinds() {
  static const QList<Kind> list = {
      // Long values (Geral page 1: Pagina is a chain of two rows, Imagem one
      // long-value row; page 2: NotasAutor one long-value row).
      {"long_value_chain_loops", "Geral",
       [](QByteArray& f, const Layout& l) {
         // The second piece of the chain points back at the first.
         const quint32 first = le32(f, l.slot(f, 0, kPagina) + 4);
         const quint32 second = le32(f, l.row(f, int(first >> 8), int(first & 0xFF)).first);
         if (second == 0) throw std::runtime_error("jet damage: Pagina is not a chain");
         put32(f, l.row(f, int(second >> 8), int(second & 0xFF)).first, first);
       }},
      {"long_value_on_a_data_page", "Geral",
       [](QByteArray& f, const Layout& l) {
         put32(f, l.slot(f, 0, kPagina) + 4, quint32(l.geralData.first()) << 8);
       }},
      {"long_value_longer_than_file", "Geral",
       [](QByteArray& f, const Layout& l) { put32(f, l.slot(f, 0, kPagina), 0x00FFFFFF); }},
      {"long_value_length_disagrees", "Geral",
       [](QByteArray& f, const Layout& l) {
         const qint64 at = l.slot(f, 0, kPagina);
         put32(f, at, le32(f, at) + 1);
       }},
      {"ole_value_length_disagrees", "Geral",
       [](QByteArray& f, const Layout& l) {
         const qint64 at = l.slot(f, 0, kImagem);
         put32(f, at, le32(f, at) - 1);
       }},
      {"long_value_row_missing", "Geral",
       [](QByteArray& f, const Layout& l) {
         const qint64 at = l.slot(f, 1, kNotas) + 4;
         put32(f, at, (le32(f, at) & 0xFFFFFF00) | 200);
       }},
      // The table definition and the data pages.
      {"table_row_count_too_large", "Geral",
       [](QByteArray& f, const Layout& l) { put32(f, l.geralField(16, 12), 5); }},
      {"row_offset_outside_page", "Geral",
       [](QByteArray& f, const Layout& l) {
         put16(f, l.rowEntry(l.geralData.first(), 1), quint32(pageSize(l.version) + 16));
       }},
      {"data_page_row_count_too_large", "Geral",
       [](QByteArray& f, const Layout& l) {
         const qint64 at = l.rowEntry(l.geralData.first(), 0) - 2;
         put16(f, at, le16(f, at) + 3);
       }},
      {"data_page_of_another_table", "Geral",
       [](QByteArray& f, const Layout& l) {
         put32(f, l.pageStart(l.geralData.first()) + 4, quint32(l.definitions[2]));
       }},
      {"data_page_offsets_scrambled", "Geral",
       [](QByteArray& f, const Layout& l) {
         const qint64 at = l.rowEntry(l.geralData.first(), 0);
         scramble(f, at, at + 4, 11);
       }},
      {"row_offsets_scrambled", "Geral",
       [](QByteArray& f, const Layout& l) {
         // The variable-column offsets at the end of the first page's row.
         const qint64 end = l.row(f, l.geralData.first(), 0).second;
         scramble(f, end - 2 - (l.version == 4 ? 2 + 16 : 1 + 8), end - 2, 5);
       }},
      {"row_broken_beside_a_deleted_row", "Geral",
       [](QByteArray& f, const Layout& l) {
         // Page 2 deleted as the engine marks it (its bytes stay, which
         // libmdb still reads) and the table's count down by one; then the
         // row of page 1 broken as above. The count alone can't tell.
         const qint64 entry = l.rowEntry(l.geralData.first(), 1);
         put16(f, entry, le16(f, entry) | 0x8000);
         put32(f, l.geralField(16, 12), 1);
         const qint64 end = l.row(f, l.geralData.first(), 0).second;
         scramble(f, end - 2 - (l.version == 4 ? 2 + 16 : 1 + 8), end - 2, 5);
       }},
      // The file.
      {"last_page_cut_off", "Prefacio", [](QByteArray& f, const Layout& l) { f.chop(pageSize(l.version)); }},
      {"last_page_cut_short", "", [](QByteArray& f, const Layout& l) { f.chop(pageSize(l.version) / 2); }},
      {"catalog_row_offset_outside_page", "",
       [](QByteArray& f, const Layout& l) {
         // The catalog row of Geral (row 0 is MSysObjects itself).
         put16(f, l.rowEntry(l.catalogData.first(), 1), quint32(pageSize(l.version) + 16));
       }},
  };
  return list;
}

}  // namespace

const QList<JetDamage>& jetDamages() {
  static const QList<JetDamage> list = [] {
    QList<JetDamage> out;
    for (const Kind& k : kinds()) {
      const Apply apply = k.apply;
      out.append({k.name, k.table, [apply](QByteArray& f, int version) { apply(f, layoutOf(f, version)); }});
    }
    return out;
  }();
  return list;
}

QList<JetTable> jetDamageBook() {
  const QString chained = repeatTo(QStringLiteral("{\\rtf1 Era uma vez, à beira do Tejo. }"), 2100);
  JetTable geral{"Geral",
                 jetPageColumns(50),
                 {{1, QStringLiteral("Início"), QStringLiteral("Ação"), QDate(2001, 1, 2),
                   QDateTime(QDate(2001, 1, 3), QTime(10, 30), Qt::UTC), QStringLiteral("1$00"),
                   QStringLiteral("nota curta"), QByteArray(300, 'x'), chained, QStringLiteral("S")},
                  {2, QStringLiteral("Dois"), QVariant(), QVariant(), QVariant(), QVariant(),
                   repeatTo(QStringLiteral("Nota do autor. "), 200), QVariant(), QStringLiteral("{\\rtf1 b}"),
                   QStringLiteral("N")}}};
  JetTable ficha{
      "Ficha",
      jetBookTables()[1].columns,
      {{QStringLiteral("Título"), QStringLiteral("Autor"), QVariant(), QVariant(), QStringLiteral("©")}}};
  JetTable resumo{"Resumo", {{"Sumario", JetType::Memo}}, {{QStringLiteral("Resumo.")}}};
  JetTable prefacio{"Prefacio", {{"Epilogo", JetType::Memo}}, {{QStringLiteral("Fim.")}}};
  return {geral, ficha, resumo, prefacio};
}

QByteArray damagedJetBook(const JetDamage& damage, int version) {
  QByteArray bytes = jetFileBytes(version, jetDamageBook());
  damage.apply(bytes, version);
  return bytes;
}

QString damagedJetBookName(const JetDamage& damage, int version) {
  return QStringLiteral("regress_%1_jet%2.bkd").arg(QString::fromLatin1(damage.name)).arg(version);
}

}  // namespace testing_support
