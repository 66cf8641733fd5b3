#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

// One page row for TempBook::addPage. Fields left null are stored with no
// value. Dates may be QDate, QDateTime or ISO text. Designated
// initializers read well: addPage({.NPag = 1, .Capitulo = QString("Um")}).
struct PageRow {
  QVariant NPag = {};
  QVariant Capitulo = {};
  QVariant SubCapitulo = {};
  QVariant DataEntrada = {};
  QVariant DataModifica = {};
  QVariant ValorObra = {};
  QVariant NotasAutor = {};
  QVariant Imagem = {};
  QVariant Pagina = {};
  QVariant Marca = {};
};

// A fresh, empty book "eBook.bkd" in its own temporary folder, removed with
// the object. Rows are written and read straight through their own SQLite
// connection (closed after each call), independent of the book layer's
// recordsets, so tests can set up a book and check what was stored.
//
// Every helper fails the running test (GoogleTest ADD_FAILURE) and returns
// a null value / 0 when the book can't be read or written.
class TempBook {
 public:
  TempBook();  // creates the folder and the book with its four empty tables

  QString dir() const;   // the temporary folder
  QString path() const;  // dir() + "/eBook.bkd"

  // Appends a page to Geral; returns its row id (a book::Bookmark).
  qint64 addPage(const PageRow& page);
  // Appends a row to Ficha.
  qint64 addCard(const QString& title, const QString& author = {}, const QString& project = {},
                 const QString& editor = {}, const QString& rights = {});
  // Appends a row to Resumo (Sumario) or Prefacio (Epilogo).
  qint64 addSummary(const QString& summary);
  qint64 addEpilogue(const QString& epilogue);
  // Appends a row with the named fields of any table (a field the book
  // keeps apart goes into its own table, book::apartTable).
  qint64 addRow(const QString& table, const QVariantMap& fields);

  // A field as stored, wherever the book keeps it (qlonglong, QString, QByteArray or null; dates as ISO
  // text "yyyy-MM-dd[ hh:mm:ss]"), of the row with that id, or of the
  // row at 0-based position in stored order.
  QVariant valueById(const QString& table, qint64 id, const QString& field) const;
  QVariant value(const QString& table, int position, const QString& field) const;
  // Number of rows of a table; the ids of its rows in stored order.
  int rowCount(const QString& table) const;
  QList<qint64> ids(const QString& table) const;

  // Runs SQL on a separate connection (with the book's collation).
  void exec(const QString& sql) const;

 private:
  QTemporaryDir m_dir;
  QString m_path;
};
