#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "book/recordset.h"
#include "editor/page_controls.h"

class QShortcut;

namespace runtime {
class Command3D;
class Dialogs;
class ErrorTrap;
class Label;
}  // namespace runtime

namespace editor {

class ImportPanel;

// The page editor of the main window: the edit-mode captions, the six
// editor commands, their handlers and the import panel.
//
// The window is in one of two states. Reading (ModoLeitura): the page boxes
// locked, the captions, date boxes and import panel hidden. Editing
// (ModoEdicao): the page boxes unlocked, the captions, date boxes and import
// panel shown. The state is nothing but those settings.
//
// All six commands are hidden and enabled when the editor is built. The key
// chord Ctrl+Shift+E on the window shows cmdAdd, the way into edit mode, and
// does nothing else.
//
// Handlers with an error trap (cmdAdd, cmdUpdate, cmdNova, cmdDelete) run
// every step and end with one box when a step failed. ActivaEdicao,
// DesactivaEdicao and ContaPaginas trap nothing: they throw book::Error to
// their caller. Contador and cmdRefresh have no trap of the window's: a
// failure shows a box saying why and the window keeps its state.
class Editor : public QObject {
  Q_OBJECT
 public:
  // Requires: every member of page set; page.window's services carry dialogs
  // and a clock. Builds the controls in page.frame; parented to page.window.
  explicit Editor(const PageControls& page);
  ~Editor() override;

  // Edit command: opens the current page for change and enters edit mode.
  void cmdAdd_Click();
  // Save command: checks the page number and the two dates, saves the row,
  // returns to reading.
  void cmdUpdate_Click();
  // New page: appends a page numbered row count + 1, stamped with the time,
  // dated today, and makes it current, also while an index chosen by a
  // search or the bookmark jump is in force (in whose order the new page
  // need not be last). Past 32,767 rows the count does not
  // fit: the failing step leaves TotalPaginas as it was (at 32,767 it is
  // not raised), the page is tried with the number that follows from it
  // (the table refuses it when a page has it already), and the closing box
  // shows; no number ever wraps round to a negative one.
  void cmdNova_Click();
  // Delete: asks, deletes the current page, returns to reading; leaves a
  // blank page when the table empties.
  void cmdDelete_Click();
  // The editor's page count: the last page becomes current and its count
  // shows after the "/" label. A count that fails shows
  // "Não foi possível contar as páginas: <reason>" (48) titled
  // "Contagem invalida!"; TotalPaginas keeps its value.
  void Contador_Click();
  // Finish editing: Refresh, reading state, the commands of edit mode hidden
  // and cmdNova shown. A refresh that fails shows
  // "Não foi possível fechar a edição: <reason>" (48) titled
  // "Edição invalida!" (unless the data control already said why a changed
  // field could not be stored) and nothing else changes, so the user keeps
  // the page and can try again.
  void cmdRefresh_Click();

  // Form procedures. Throw book::Error on a failing step.
  // Both set the sixteen settings of the two states (see setEditing).
  void ActivaEdicao();
  void DesactivaEdicao();
  // Moves to the last page, sets TotalPaginas to the row count and writes it
  // into TextNumDoc, but only when the last page has no number yet or
  // already carries that number: a count never renumbers another page (after
  // a deletion that left a gap, or under an index chosen by a search, the
  // box keeps the last page's own number). A count above 32,767 throws
  // (overflow) after the move, with TotalPaginas unchanged.
  void ContaPaginas();
  // Reports an error pending in the caller's trap ("Página não encontrada."
  // (48) titled "Operação invalida!") and clears it.
  void VerificaErros(runtime::ErrorTrap& trap);

  // The guidance boxes' prompts, as the program shows them.
  static const QString kNewPageGuidance;
  static const QString kBlankPageGuidance;

  ImportPanel* importPanel() const { return m_import; }
  QShortcut* showEditShortcut() const { return m_shortcut; }

  // Controls (objectName = member name), in the window's frame.
  runtime::Label* LabelNomeDoc = nullptr;
  runtime::Label* LabelTipoDoc = nullptr;
  runtime::Label* LabelValorDoc = nullptr;
  runtime::Label* LabelData = nullptr;
  runtime::Label* LabelDataEntrega = nullptr;
  runtime::Command3D* cmdAdd = nullptr;
  runtime::Command3D* cmdNova = nullptr;
  runtime::Command3D* cmdUpdate = nullptr;
  runtime::Command3D* Contador = nullptr;
  runtime::Command3D* cmdDelete = nullptr;
  runtime::Command3D* cmdRefresh = nullptr;

 private:
  book::Recordset& rs() const;
  PageCounters& counters() const;
  runtime::Dialogs& dialogs() const;
  // Row count as the 16-bit page count; throws on overflow.
  qint16 pageCount() const;
  // Edit mode (editing) or reading: the one table of the settings that make
  // the two states, read one way or the other.
  void setEditing(bool editing);
  // AddNew with the stamp and today's dates (and NPag when given), Update;
  // each a step of trap. A refused row is dropped, as a move drops it. The
  // field and write steps fail, touching no row, when AddNew did not start
  // the new row. Returns the bookmark of the row written, none when no row
  // was written.
  std::optional<book::Bookmark> writeRow(runtime::ErrorTrap& trap, const QString& stamp, bool withNumber);

  PageControls m_page;
  ImportPanel* m_import = nullptr;
  QShortcut* m_shortcut = nullptr;
};

}  // namespace editor
