#pragma once

#include <QString>

// The Portuguese descriptions that the book layer gives with its errors,
// kept in one place so that every path says the same thing.
namespace book::msg {

QString fileNotFound(const QString& path);         // kCannotOpen: missing file
QString cannotOpen(const QString& path);           // kCannotOpen: file there, can't be opened
QString fileExists(const QString& path);           // kCannotOpen: createBook on an existing file
QString notABook(const QString& path);             // kNotABook
QString damaged(const QString& path);              // kNotABook: a damaged SQLite book
QString locked(const QString& path);               // kLocked
QString diskIo(const QString& path);               // kDiskIo
QString engine(const QString& detail);             // any other engine failure
QString readOnly();                                // kReadOnly: opened for reading only
QString readOnlyFile(const QString& path);         // kReadOnly: the file may not be written
QString readOnlyFolder(const QString& path);       // kReadOnly: its folder or medium is read-only
QString readOnlyJet(const QString& path);          // kReadOnly: a book kept in the Jet format
QString diskFull(const QString& path);             // kDiskIo: no room left on the disk
QString changedElsewhere();                        // kChangedElsewhere
QString noCurrentRecord();                         // kNoCurrentRecord
QString rowDeleted();                              // kNoCurrentRecord: the row is gone
QString duplicateKey(const QString& index);        // kDuplicateKey
QString updateWithoutEdit();                       // kUpdateWithoutEdit
QString noSuchTable(const QString& table);         // kNoSuchTable
QString noSuchField(const QString& field);         // kNoSuchField
QString noSuchIndex(const QString& index);         // kNoSuchIndex
QString noIndexSelected();                         // kNoIndexSelected
QString fieldTooSmall(const QString& field);       // kFieldTooSmall
QString conversion();                              // kConversion
QString criteriaMismatch();                        // kCriteriaMismatch
QString badComparison(const QString& comparison);  // kCriteriaMismatch: unknown seek comparison

// kNotABook, for a book kept in the Jet format: the file (its size, header or
// catalog) is damaged; a table of it is damaged.
QString jetDamaged(const QString& path);
QString jetTableDamaged(const QString& path, const QString& table);

}  // namespace book::msg
