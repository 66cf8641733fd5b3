#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace testing_support {

// Column types of the Jet format, by their stored codes.
enum class JetType : quint8 {
  Boolean = 0x01,
  Byte = 0x02,
  Integer = 0x03,
  Long = 0x04,
  Currency = 0x05,
  Single = 0x06,
  Double = 0x07,
  DateTime = 0x08,
  Binary = 0x09,
  Text = 0x0A,
  Ole = 0x0B,
  Memo = 0x0C,
};

struct JetColumn {
  QString name;
  JetType type;
  int length = 0;  // Text: characters, Binary: bytes; 0 = 255
};

// Values per row in column order: null QVariant = no value; QString for
// Text and Memo; integers, double or bool for numbers; QDate or QDateTime
// for dates; QByteArray for Binary and OLE.
struct JetTable {
  QString name;
  QList<JetColumn> columns;
  QList<QVariantList> rows;
};

// The bytes of a Jet 3 (jetVersion 3) or Jet 4 database holding tables,
// with no indexes and nothing a reader does not need: header page, the
// catalog MSysObjects, one definition per table, data pages and long-value
// pages (memo and OLE values are kept inline, in one long-value row or in a
// chain, by size). Jet 4 text that fits one byte per character is stored
// compressed. Jet 3 text is stored in code page 1252 (characters outside it
// become '?'). Throws std::runtime_error when a row or a table definition
// doesn't fit one page.
QByteArray jetFileBytes(int jetVersion, const QList<JetTable>& tables);
// Writes jetFileBytes to path; throws std::runtime_error when it can't.
void writeJetFile(const QString& path, int jetVersion, const QList<JetTable>& tables);

// The four tables of a small book: Geral with four pages in stored order
// NPag 1, 3, 2, 4 (Portuguese accented text, a 100 KB RTF memo, a 2500-
// character note, an OLE-wrapped bitmap of about 100 KB, dates with and
// without a time, no-value fields), Ficha with two rows, Resumo and Prefacio
// with one each.
QList<JetTable> jetBookTables();
// The columns of the page table Geral in stored order; Capitulo,
// SubCapitulo and ValorObra are text columns of textLength characters.
QList<JetColumn> jetPageColumns(int textLength = 50);
// Removes the named column (and its values) from table.
void removeJetColumn(JetTable& table, const QString& column);

// A BMP file of w x h pixels in a fixed pattern, 24 bits per pixel.
QByteArray bitmapBytes(int width, int height);
// The bytes as Access keeps a bitmap pasted into an OLE Object field: an
// Access package header and an OLE 1.0 embedded-object header ("PBrush")
// before the file, a minimal presentation object after it.
QByteArray oleWrapBitmap(const QByteArray& bmp, const QByteArray& friendlyName = "Bitmap Image",
                         const QByteArray& className = "Paint.Picture");

}  // namespace testing_support
