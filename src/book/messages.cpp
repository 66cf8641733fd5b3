/*
 * Builds the error descriptions from fixed Portuguese patterns, putting paths, names and details
 * in at the numbered markers. The functions keep no state and only return text; the caller picks
 * the error number that goes with it.
 */
#include "book/messages.h"

namespace book::msg {

QString fileNotFound(const QString& path) {
  return QStringLiteral("Não foi possível encontrar o ficheiro '%1'.").arg(path);
}
QString cannotOpen(const QString& path) {
  return QStringLiteral("Não foi possível abrir o ficheiro '%1'.").arg(path);
}
QString fileExists(const QString& path) {
  return QStringLiteral("O ficheiro '%1' já existe; não foi criado um livro novo.").arg(path);
}
QString notABook(const QString& path) {
  return QStringLiteral("O ficheiro '%1' não é um livro eBook válido.").arg(path);
}
QString damaged(const QString& path) {
  return QStringLiteral("O ficheiro '%1' está danificado e não pode ser lido como livro eBook.").arg(path);
}
QString jetDamaged(const QString& path) {
  return QStringLiteral("O ficheiro '%1' está danificado ou não é uma base de dados Jet (Access).").arg(path);
}
QString jetTableDamaged(const QString& path, const QString& table) {
  // Both markers are filled by one call, so a "%2" that happens to be part of a table name or path
  // is left alone. The sentence names the table first, hence the swapped arguments.
  return QStringLiteral("A tabela '%1' do ficheiro '%2' está danificada.").arg(table, path);
}
QString locked(const QString& path) {
  return QStringLiteral("O livro '%1' está bloqueado por outro programa. Tente de novo dentro de momentos.")
      .arg(path);
}
QString diskIo(const QString& path) {
  return QStringLiteral("Erro de disco ao gravar o livro '%1': o disco pode estar cheio ou inacessível.")
      .arg(path);
}
QString engine(const QString& detail) {
  // The detail is put in as given, in whatever language the caller has it.
  return QStringLiteral("Erro na base de dados do livro: %1").arg(detail);
}
QString readOnly() { return QStringLiteral("Não é possível gravar: o livro só pode ser lido."); }
QString readOnlyFile(const QString& path) {
  return QStringLiteral("Não é possível gravar: o ficheiro '%1' só pode ser lido.").arg(path);
}
QString readOnlyFolder(const QString& path) {
  return QStringLiteral("Não é possível gravar: o livro '%1' está numa pasta ou num disco só de leitura.")
      .arg(path);
}
QString readOnlyJet(const QString& path) {
  return QStringLiteral(
             "Não é possível gravar: o livro '%1' está no formato Jet (Access) e só pode ser lido.")
      .arg(path);
}
QString diskFull(const QString& path) {
  return QStringLiteral("Não foi possível gravar o livro '%1': o disco está cheio.").arg(path);
}
// Recordset gives this when a field it is about to write no longer holds the value that was shown.
QString changedElsewhere() {
  return QStringLiteral("Outro programa alterou esta página depois de ela ser mostrada.");
}
QString noCurrentRecord() { return QStringLiteral("Não existe registo actual."); }
// Recordset throws this with the same number as noCurrentRecord, so only the text tells a vanished
// row from a recordset that stands on none.
QString rowDeleted() { return QStringLiteral("O registo pedido já não existe no livro."); }
QString duplicateKey(const QString& index) {
  return QStringLiteral(
             "Não foi possível efectuar as alterações: criariam valores duplicados no índice '%1'.")
      .arg(index);
}
// Serves both setField and update when neither edit() nor addNew() came first.
QString updateWithoutEdit() {
  return QStringLiteral("Não há nenhuma edição em curso: use Edit ou AddNew antes de alterar ou gravar.");
}
// Recordset uses this both for a table the schema doesn't know and for one absent from the opened
// book.
QString noSuchTable(const QString& table) {
  return QStringLiteral("O livro não tem a tabela '%1'.").arg(table);
}
QString noSuchField(const QString& field) {
  return QStringLiteral("O campo '%1' não existe nesta tabela.").arg(field);
}
QString noSuchIndex(const QString& index) {
  return QStringLiteral("'%1' não é um índice desta tabela.").arg(index);
}
QString noIndexSelected() { return QStringLiteral("Operação inválida: não há nenhum índice seleccionado."); }
QString fieldTooSmall(const QString& field) {
  return QStringLiteral(
             "O campo '%1' é demasiado pequeno para aceitar a quantidade de dados que tentou adicionar.")
      .arg(field);
}
// For values to be stored; keys to be sought get criteriaMismatch instead.
QString conversion() { return QStringLiteral("Erro de conversão do tipo de dados."); }
QString criteriaMismatch() { return QStringLiteral("Tipo de dados incompatível na expressão de critérios."); }
// Recordset::seek knows =, >=, >, <= and <, matched exactly; other text, even with a stray space,
// is repeated back here.
QString badComparison(const QString& comparison) {
  return QStringLiteral("Comparação inválida na procura: '%1'.").arg(comparison);
}

}  // namespace book::msg
