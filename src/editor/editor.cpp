/*
 * Lets the user change, add, count and delete the pages of a book from the main window. The
 * handlers act on the current row of the data control's recordset, so a move made here changes the
 * page that later steps work on. Ctrl+Shift+E reveals cmdAdd, which opens the row and reveals the
 * other edit commands; saving or finishing returns to reading and reveals cmdNova. Adding and
 * deleting both go through writeRow when they need a fresh row, then through ContaPaginas to bring
 * the shared page counters up to date. setEditing alone switches the captions and boxes between
 * the two states.
 */
#include "editor/editor.h"

#include <QKeySequence>
#include <QShortcut>

#include <array>
#include <functional>

#include "book/error.h"
#include "book/recordset.h"
#include "editor/import_panel.h"
#include "runtime/art.h"
#include "runtime/command_3d.h"
#include "runtime/data_control.h"
#include "runtime/dialogs.h"
#include "runtime/error_trap.h"
#include "runtime/form.h"
#include "runtime/label.h"
#include "runtime/placement.h"
#include "runtime/rich_text_box.h"
#include "runtime/services/clock.h"
#include "runtime/services/fonts.h"
#include "runtime/text_area.h"
#include "runtime/units.h"

namespace editor {

const QString Editor::kNewPageGuidance = QStringLiteral(
    "Edição de nova página. Agora deve activar o botão: [Edição ou Alteração da página] e não esqueça de "
    "gravar no botão:[Grava.] ");
const QString Editor::kBlankPageGuidance = QStringLiteral(
    "Apagou o ultimo Documento - Edição de novo documento. Agora deve activar o botão: [Edição ou Alteração "
    "de documento] e não esqueça de gravar no botão:[Grava documento.] ");

namespace {

// Field names as the recordset knows them: writeRow fills these four, and ContaPaginas reads NPag
// back to learn the last page's own number.
const QString kNPag = QStringLiteral("NPag");
const QString kCapitulo = QStringLiteral("Capitulo");
const QString kDataEntrada = QStringLiteral("DataEntrada");
const QString kDataModifica = QStringLiteral("DataModifica");

// Makes one edit-mode caption. It starts hidden, in line with the reading state, and setEditing
// shows it later.
runtime::Label* caption(QWidget* frame, const QString& name, const QString& text, quint32 color,
                        runtime::TwipsRect rect) {
  auto* label = new runtime::Label(frame, name, text);
  label->setForeColor(color);
  runtime::place(label, rect);
  label->hide();
  return label;
}

// Makes one picture button, placed and hidden. The constructor shows none of them, so a reader
// sees no editor command until the key chord is used.
runtime::Command3D* command(QWidget* frame, const QString& name, const QString& accessible,
                            const QString& text, const QString& face, QSize faceSize,
                            runtime::TwipsRect rect) {
  auto* button = new runtime::Command3D(frame, name, accessible);
  button->setText(text);
  button->setFont(runtime::formFont(QStringLiteral("MS Sans Serif"), 8.25));
  button->setFace(runtime::art(face, faceSize));
  runtime::place(button, rect);
  button->hide();
  return button;
}

}  // namespace

// The window is the QObject parent and deletes the editor with itself. The constructor makes its
// captions and commands hidden but doesn't call setEditing, so the locks of the page boxes stay as
// they were given.
Editor::Editor(const PageControls& page) : QObject(page.window), m_page(page) {
  QWidget* frame = page.frame;
  LabelNomeDoc = caption(frame, QStringLiteral("LabelNomeDoc"), QStringLiteral("Capituo"), 0x00FFFFC0,
                         {5160, 240, 645, 255});
  LabelTipoDoc = caption(frame, QStringLiteral("LabelTipoDoc"), QStringLiteral("Sub Capitulo:"), 0x00FFFFC0,
                         {5010, 975, 1125, 270});
  LabelValorDoc = caption(frame, QStringLiteral("LabelValorDoc"), QStringLiteral("Val. :"), 0x00FFFFC0,
                          {1680, 6825, 420, 255});
  LabelValorDoc->setFont(runtime::formFont(QStringLiteral("Arial"), 8.25));
  LabelData = caption(frame, QStringLiteral("LabelData"), QStringLiteral("Data inicial:"), 0x00FFFFFF,
                      {5040, 2610, 990, 255});
  LabelData->setBorder(true);
  LabelData->setAlignment(2);
  LabelDataEntrega = caption(frame, QStringLiteral("LabelDataEntrega"), QStringLiteral("Data Modificação:"),
                             0x00FFFFFF, {7755, 2580, 1530, 255});
  LabelDataEntrega->setBorder(true);
  LabelDataEntrega->setAlignment(2);

  cmdAdd = command(frame, QStringLiteral("cmdAdd"), QStringLiteral("Edição de página"), QString(),
                   QStringLiteral("olho"), QSize(53, 36), {3810, 8025, 885, 630});
  cmdNova = command(frame, QStringLiteral("cmdNova"), QStringLiteral("Nova página"), QStringLiteral(" "),
                    QStringLiteral("esfera"), QSize(32, 32), {4665, 8070, 600, 585});
  cmdUpdate = command(frame, QStringLiteral("cmdUpdate"), QStringLiteral("Grava página"), QString(),
                      QStringLiteral("grava"), QSize(62, 25), {7140, 8265, 1020, 465});
  Contador = command(frame, QStringLiteral("Contador"), QStringLiteral("Total de páginas"),
                     QStringLiteral(" "), QStringLiteral("tpag"), QSize(62, 25), {8160, 8265, 990, 435});
  cmdDelete = command(frame, QStringLiteral("cmdDelete"), QStringLiteral("Elimina a corrente página"),
                      QStringLiteral(" "), QStringLiteral("apaga"), QSize(62, 25), {9120, 8250, 990, 435});
  cmdRefresh =
      command(frame, QStringLiteral("cmdRefresh"), QStringLiteral("Fecha a edição"), QStringLiteral(" "),
              QStringLiteral("fechacmd"), QSize(62, 25), {10095, 8235, 990, 435});

  // A label never covers a command: the credit line LabelAutor crosses the
  // bottom strip, and the commands lie over it so that they take the click.
  for (runtime::Command3D* c : {cmdAdd, cmdNova, cmdUpdate, Contador, cmdDelete, cmdRefresh}) c->raise();

  // Has to exist before the first setEditing, which reaches through m_import for the panel that it
  // shows or hides.
  m_import = new ImportPanel(page, this);

  // With this as the context object, Qt drops the connections when the editor is destroyed, so a
  // later click can't call into it.
  connect(cmdAdd, &QToolButton::clicked, this, [this] { cmdAdd_Click(); });
  connect(cmdNova, &QToolButton::clicked, this, [this] { cmdNova_Click(); });
  connect(cmdUpdate, &QToolButton::clicked, this, [this] { cmdUpdate_Click(); });
  connect(Contador, &QToolButton::clicked, this, [this] { Contador_Click(); });
  connect(cmdDelete, &QToolButton::clicked, this, [this] { cmdDelete_Click(); });
  connect(cmdRefresh, &QToolButton::clicked, this, [this] { cmdRefresh_Click(); });

  // Nothing in the window shows the edit command; this chord does.
  m_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), page.window);
  m_shortcut->setContext(Qt::WindowShortcut);
  // Showing cmdAdd is enough: its own handler does the rest, and no handler here hides it again.
  connect(m_shortcut, &QShortcut::activated, this, [this] { cmdAdd->show(); });
}

Editor::~Editor() = default;

// Asked of the data control at each use, so the editor holds no recordset pointer of its own that
// could go stale.
book::Recordset& Editor::rs() const { return m_page.DataGeral->Recordset(); }

PageCounters& Editor::counters() const { return *m_page.counters; }

runtime::Dialogs& Editor::dialogs() const { return *m_page.window->services().dialogs; }

qint16 Editor::pageCount() const {
  // The count is tested as an int before it is narrowed. A bare cast to 16 bits would turn 32768
  // into -32768, and that would then be used as a page number.
  const int count = rs().recordCount();
  if (count > 32767)
    throw book::Error(
        book::err::kOverflow,
        QStringLiteral("Estouro: o eBook tem %1 páginas, mais do que as 32767 que se contam.").arg(count));
  return static_cast<qint16>(count);
}

// ---------------------------------------------------------------- edit mode

void Editor::ActivaEdicao() { setEditing(true); }

void Editor::DesactivaEdicao() { setEditing(false); }

// Each entry below is a small function that takes the wanted state, so entering and leaving edit
// mode run the same list and can't drift apart. A new control that differs between the states
// belongs in this list, not in a handler.
void Editor::setEditing(bool editing) {
  // The sixteen settings that make the two states, in the order they are
  // made: a control shown only while editing, or a box unlocked only then.
  using Setting = std::function<void(bool editing)>;
  const auto shown = [](QWidget* control) -> Setting {
    return [control](bool editing) { control->setVisible(editing); };
  };
  // A generic lambda, because the boxes are of different classes that share only the setLocked
  // call. The sense is turned round: editing true means locked false.
  const auto unlocked = [](auto* box) -> Setting {
    return [box](bool editing) { box->setLocked(!editing); };
  };
  // The array size must match the number of entries. One too many doesn't compile, but one too few
  // leaves an empty std::function at the end, and calling that throws std::bad_function_call. The
  // date boxes are listed twice on purpose: they are both unlocked and shown.
  const std::array<Setting, 16> settings = {
      shown(LabelNomeDoc),
      shown(LabelTipoDoc),
      shown(LabelValorDoc),
      unlocked(m_page.TextNumDoc),
      unlocked(m_page.TextValorDoc),
      unlocked(m_page.TextNomeDoc),
      unlocked(m_page.TextTipoDoc),
      unlocked(m_page.TextDataEntrada),
      unlocked(m_page.TextDataEntrega),
      unlocked(m_page.TextObs),
      unlocked(m_page.RichTextBoxDocumento),
      shown(LabelData),
      shown(m_page.TextDataEntrada),
      shown(LabelDataEntrega),
      shown(m_page.TextDataEntrega),
      shown(m_import->SSPanelListaImagens),
  };
  for (const Setting& setting : settings) setting(editing);
}

void Editor::ContaPaginas() {
  // The move comes first because the number test below reads NPag from the current row, which must
  // be the last page.
  book::Recordset& r = rs();
  r.moveLast();
  counters().setTotalPaginas(pageCount());
  const qint16 count = counters().totalPaginas();
  // The count goes into the last page's number box only where it is that
  // page's number, or the page has none yet (the blank page): it must never
  // renumber a page that already has another number.
  const QVariant own = r.field(kNPag);
  // Pages numbered 1, 2, 4 give a count of 3 while the last page's own number is 4, so its box is
  // left alone. With 1, 2, 3 the two agree and the box gets 3. A lone blank page has a null NPag
  // and gets 1.
  if (own.isNull() || own.toLongLong() == count) m_page.TextNumDoc->setText(QString::number(count));
}

// cmdUpdate_Click calls this between its checks and the save. Clearing the trap there keeps an
// earlier failure from being reported a second time by the closing box, which then speaks for the
// save steps only.
void Editor::VerificaErros(runtime::ErrorTrap& trap) {
  if (trap.pending())
    dialogs().msgBox(QStringLiteral("Página não encontrada."), 48, QStringLiteral("Operação invalida!"));
  trap.clear();
}

void Editor::Contador_Click() {
  try {
    // The label is written last, so when the move or the count throws it still shows the previous
    // total.
    rs().moveLast();
    counters().setTotalPaginas(pageCount());
    m_page.LabelDispTotalDoc->setCaption(QString::number(counters().totalPaginas()));
  } catch (const book::Error& e) {
    // A refused write-back has been explained by the data control already.
    if (m_page.DataGeral->hasPendingChange()) return;
    dialogs().msgBox(QStringLiteral("Não foi possível contar as páginas: %1").arg(e.description()), 48,
                     QStringLiteral("Contagem invalida!"));
  }
}

void Editor::cmdRefresh_Click() {
  try {
    // Refresh goes first because it can fail. Were the commands hidden before it, a failure would
    // leave the user with an unsaved page and no button to save or retry.
    m_page.DataGeral->Refresh();
  } catch (const book::Error& e) {
    // Edit mode stays, so the user keeps the page as typed and can retry.
    if (m_page.DataGeral->hasPendingChange()) return;
    dialogs().msgBox(QStringLiteral("Não foi possível fechar a edição: %1").arg(e.description()), 48,
                     QStringLiteral("Edição invalida!"));
    return;
  }
  // Reached only after a successful refresh. cmdNova comes back here because cmdNova_Click hides
  // it after adding a page.
  DesactivaEdicao();
  cmdDelete->setVisible(false);
  cmdUpdate->setVisible(false);
  Contador->setVisible(false);
  cmdRefresh->setVisible(false);
  cmdNova->setVisible(true);
}

// ---------------------------------------------------------------- edit and save

void Editor::cmdAdd_Click() {
  runtime::ErrorTrap trap;
  // An empty table has no row to open, so the user is told to create a page first and the window
  // stays in reading.
  if (trap.test([&] { return rs().eof(); })) {
    dialogs().msgBox(
        QStringLiteral("Deve primeiro criare uma nova página. activando o botão: [Nova página]."), 48,
        QStringLiteral("Arquivo vazio !"));
  } else {
    trap.step([&] { rs().edit(); });
    // A save disables this button, so each entry into edit mode has to enable it again as well as
    // show it.
    trap.step([&] { cmdUpdate->setEnabled(true); });
    trap.step([&] { cmdUpdate->setVisible(true); });
    trap.step([&] { cmdRefresh->setVisible(true); });
    trap.step([&] { Contador->setVisible(true); });
    trap.step([&] { cmdDelete->setVisible(true); });
    trap.step([&] { ActivaEdicao(); });
  }
  if (trap.pending())
    dialogs().msgBox(QStringLiteral("Fim de arquivo."), 48, QStringLiteral("Edição invalida!"));
}

void Editor::cmdUpdate_Click() {
  runtime::ErrorTrap trap;
  QString number, created, changed;
  // The flags start as false and the texts as empty, so a read or date test that fails counts as a
  // missing number or an invalid date, and the save branch isn't taken on unknown values.
  bool createdIsDate = false;
  bool changedIsDate = false;
  trap.step([&] { number = m_page.TextNumDoc->Text(); });
  trap.step([&] { created = m_page.TextDataEntrada->Text(); });
  trap.step([&] { changed = m_page.TextDataEntrega->Text(); });
  trap.step([&] { createdIsDate = runtime::IsDate(created); });
  trap.step([&] { changedIsDate = runtime::IsDate(changed); });

  const QString warning = QStringLiteral("AVISO");
  // The checks run in a fixed order and stop at the first that fails, with one box and the focus
  // on the box to correct. With no number and a bad date, only the number is asked for. Nothing is
  // saved and edit mode stays on.
  if (trap.test([&] { return number.isEmpty(); })) {
    dialogs().msgBox(QStringLiteral("Têm de inserire o nº de página"), 0, warning);
    trap.step([&] { m_page.TextNumDoc->setFocus(); });
  } else if (trap.test([&] { return !createdIsDate; })) {
    dialogs().msgBox(QStringLiteral("Formato de Data Inválido"), 0, warning);
    trap.step([&] { m_page.TextDataEntrada->setFocus(); });
  } else if (trap.test([&] { return !changedIsDate; })) {
    dialogs().msgBox(QStringLiteral("Formato de Data Inválido"), 0, warning);
    trap.step([&] { m_page.TextDataEntrega->setFocus(); });
  } else {
    VerificaErros(trap);
    trap.step([&] { m_page.DataGeral->UpdateRecord(); });
    // The current row after a save need not be the saved one, so the saved page is made current by
    // its bookmark.
    trap.step([&] { rs().setBookmark(rs().lastModified()); });
    // A second save needs an open edit, and cmdAdd_Click is what opens one and enables the button
    // again.
    trap.step([&] { cmdUpdate->setEnabled(false); });
    trap.step([&] { DesactivaEdicao(); });
    trap.step([&] { cmdNova->setVisible(true); });
  }
  if (trap.pending())
    dialogs().msgBox(QStringLiteral("Proválvel nº pag. repetido ."), 48,
                     QStringLiteral("Gravação invalida!"));
}

// ---------------------------------------------------------------- new page and delete

std::optional<book::Bookmark> Editor::writeRow(runtime::ErrorTrap& trap, const QString& stamp,
                                               bool withNumber) {
  // Taken from the window's services rather than from the system, so the stamp and the dates
  // follow whatever clock the window was given.
  runtime::Clock* clock = m_page.window->services().clock;
  // The fields and the write go to the new row only. When AddNew itself
  // failed (a changed page whose write-back was refused), the edit of the
  // current page may still be open: these steps then fail instead of
  // writing the stamp, the dates and the new number into that page.
  auto newRow = [this]() -> book::Recordset& {
    book::Recordset& r = rs();
    if (r.editMode() != book::Recordset::EditMode::AddNew)
      throw book::Error(book::err::kUpdateWithoutEdit, QStringLiteral("A nova página não foi começada."));
    return r;
  };
  trap.step([&] { rs().addNew(); });
  // Without a number NPag stays null. That is how the blank page after a deletion is written, and
  // ContaPaginas recognises the null and puts the count in the number box.
  if (withNumber) trap.step([&] { newRow().setField(kNPag, static_cast<int>(counters().novaPagina())); });
  trap.step([&] { newRow().setField(kCapitulo, stamp + runtime::timeText(clock->time())); });
  trap.step([&] { newRow().setField(kDataEntrada, clock->date()); });
  trap.step([&] { newRow().setField(kDataModifica, clock->date()); });
  // Stays empty unless update() succeeds, so callers can tell a written row from a refused one
  // without looking into the trap.
  std::optional<book::Bookmark> written;
  trap.step([&] {
    book::Recordset& r = newRow();
    try {
      r.update();
    } catch (...) {
      // A refused row is dropped, as the move that follows would drop it.
      if (r.editMode() == book::Recordset::EditMode::AddNew) r.cancelUpdate();
      // Thrown on so that the trap records the failure; the bookmark below is then never taken.
      throw;
    }
    written = r.lastModified();
  });
  return written;
}

void Editor::cmdNova_Click() {
  runtime::ErrorTrap trap;
  // With 12 pages, TotalPaginas becomes 12, is raised to 13 and copied to NovaPagina, and the row
  // is written with NPag 13. ContaPaginas then counts 13 rows and finds the same number on the
  // last page. With pages 1, 2, 4 the number tried is 4, which the table refuses; ContaPaginas
  // then sets TotalPaginas back to 3.
  trap.step([&] { rs().moveLast(); });
  trap.step([&] { counters().setTotalPaginas(pageCount()); });
  trap.step([&] {
    // Tested before the addition, because 32768 doesn't fit the 16-bit counter.
    if (counters().totalPaginas() == 32767)
      throw book::Error(book::err::kOverflow,
                        QStringLiteral("Estouro: não cabe mais nenhuma página no eBook."));
    counters().setTotalPaginas(counters().totalPaginas() + 1);
  });
  trap.step([&] { counters().setNovaPagina(counters().totalPaginas()); });
  const QString stamp = QStringLiteral("Página criada ás:");
  std::optional<book::Bookmark> written;
  // The two branches write the same kind of row. An empty table adds the guidance box, and its new
  // row is the only one, so moving first reaches it; otherwise the new row is looked for at the
  // end.
  if (trap.test([&] { return rs().eof(); })) {
    dialogs().msgBox(kNewPageGuidance, 48, QStringLiteral("Arquivo vazio !"));
    written = writeRow(trap, stamp, true);
    trap.step([&] { rs().moveFirst(); });
  } else {
    written = writeRow(trap, stamp, true);
    trap.step([&] { rs().moveLast(); });
  }
  trap.step([&] { ContaPaginas(); });
  // In stored order the new page is the last one and is current now. Under
  // an index chosen by a search or the bookmark jump the last page in that
  // order may be another one: the new page is then made current by its
  // bookmark.
  if (written) {
    trap.step([&] {
      book::Recordset& r = rs();
      // hasCurrent() is asked first so that bookmark() is read only when there is a current row.
      // When the new page is already current, no further move is made.
      if (!r.hasCurrent() || r.bookmark() != *written) r.setBookmark(*written);
    });
  }
  // Hidden until a save or cmdRefresh_Click shows it again, so the user deals with the new page
  // before adding another.
  trap.step([&] { cmdNova->setVisible(false); });
  if (trap.pending())
    dialogs().msgBox(QStringLiteral("Posição incorrecta no Arquivo ."), 48,
                     QStringLiteral("Adição invalida!"));
}

void Editor::cmdDelete_Click() {
  runtime::ErrorTrap trap;
  // Starts as something other than vbYes: if the box itself fails, nothing is deleted.
  int answer = 0;
  trap.step([&] {
    answer = dialogs().msgBox(QStringLiteral("Quer mesmo apagar este documento ?"), 276,
                              QStringLiteral("Apaga documento"), QStringLiteral("DEMO.HLP"), 1000);
  });
  if (answer == runtime::vbYes) {
    trap.step([&] { rs().deleteCurrent(); });
    // The deleted row can't remain the current page, so the first one is taken. On a table that is
    // now empty this leaves eof() true, which the test below relies on.
    trap.step([&] { rs().moveFirst(); });
    trap.step([&] { DesactivaEdicao(); });
    trap.step([&] { cmdDelete->setVisible(false); });
    trap.step([&] { cmdUpdate->setVisible(false); });
    // cmdRefresh isn't hidden with the others: its handler is the way on from here, and it shows
    // cmdNova again.
    trap.step([&] { Contador->setVisible(false); });
    if (trap.test([&] { return rs().eof(); })) {
      dialogs().msgBox(kBlankPageGuidance, 48, QStringLiteral("Arquivo vazio !"));
      // A book is not left without a page, so a blank one is written. No number is passed, because
      // the counters still hold values from before the deletion; ContaPaginas below counts 1 row,
      // finds NPag null and puts 1 in the number box.
      writeRow(trap, QStringLiteral("Documento em branco criado ás:"), false);
      trap.step([&] { rs().setBookmark(rs().lastModified()); });
      trap.step([&] { rs().moveFirst(); });
      trap.step([&] { ContaPaginas(); });
    }
  }
  if (trap.pending())
    dialogs().msgBox(QStringLiteral("Posição incorrecta no eBook ."), 48,
                     QStringLiteral("Delecção invalida!"));
}

}  // namespace editor
