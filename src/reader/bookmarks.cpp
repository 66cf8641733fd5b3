/*
 * Sets or clears the mark in the current page's row and jumps to a marked page, each from a click
 * on a label. Marking and unmarking both go through setMark(), which opens an edit, sets the field
 * and has the data control write the record, in that order. The jump selects an index and seeks in
 * it. Failures are gathered in an ErrorTrap and shown as one box after the steps have run.
 */
#include "reader/bookmarks.h"

#include "book/error.h"
#include "book/recordset.h"
#include "reader/ebview.h"
#include "runtime/data_control.h"
#include "runtime/dialogs.h"
#include "runtime/error_trap.h"
#include "runtime/events.h"
#include "runtime/label.h"
#include "runtime/placement.h"
#include "runtime/services/fonts.h"
#include "runtime/units.h"

namespace reader {

namespace {

const QString kWrongPlace = QStringLiteral("Posição incorrecta no eBook .");

runtime::Label* bookmarkLabel(QWidget* frame, const QString& name, const QString& caption, int alignment,
                              runtime::TwipsRect rect) {
  auto* label = new runtime::Label(frame, name, caption);
  label->setAlignment(alignment);
  label->setForeColor(0x00C0C0C0);
  label->setFont(runtime::formFont(QStringLiteral("Arial"), 8.25));
  runtime::place(label, rect);
  return label;
}

}  // namespace

Bookmarks::Bookmarks(EbView& view) : Bookmarks(ViewParts::of(view), &view) {}

Bookmarks::Bookmarks(const ViewParts& parts, QObject* parent) : QObject(parent), m_parts(parts) {
  // A control placed later lies under those placed before it: "Ir Para"
  // goes first so that it lies on top, then "Desmarca", then "Marca".
  QWidget* frame = m_parts.frame;
  LabelGOMarca = bookmarkLabel(frame, QStringLiteral("LabelGOMarca"), QStringLiteral("Ir Para"), 2,
                               {11250, 7785, 660, 570});
  LabelDesmarca = bookmarkLabel(frame, QStringLiteral("LabelDesmarca"), QStringLiteral("Desmarca"), 1,
                                {11175, 7395, 795, 420});
  LabelMarca =
      bookmarkLabel(frame, QStringLiteral("LabelMarca"), QStringLiteral("Marca"), 1, {11280, 6975, 630, 495});
  runtime::onClick(LabelMarca, [this] { LabelMarca_Click(); });
  runtime::onClick(LabelDesmarca, [this] { LabelDesmarca_Click(); });
  runtime::onClick(LabelGOMarca, [this] { LabelGOMarca_Click(); });
}

// The data control is asked for at each use and not kept. Callers do so inside a try block or a
// trap step, so that a failure to reach it ends in their own message.
runtime::DataControl& Bookmarks::data() const { return m_parts.pageData(); }

void Bookmarks::LabelMarca_Click() { setMark(QStringLiteral("S"), QStringLiteral("Marcação invalida!")); }

void Bookmarks::LabelDesmarca_Click() {
  setMark(QStringLiteral("N"), QStringLiteral("Desmarcação invalida!"));
}

void Bookmarks::setMark(const QString& flag, const QString& failureTitle) {
  // Remembers whether an edit or a new page was already open. The cleanup must not cancel that
  // one, since it would discard work this command didn't begin. If the recordset can't be reached
  // the flag stays false.
  bool editOpenBefore = false;
  try {
    editOpenBefore = data().Recordset().editMode() != book::Recordset::EditMode::None;
  } catch (const book::Error&) {
  }
  runtime::ErrorTrap trap;
  trap.step([&] { data().Recordset().edit(); });
  trap.step([&] { data().Recordset().setField(QStringLiteral("Marca"), flag); });
  trap.step([&] { data().UpdateRecord(); });
  if (trap.pending()) {
    // A write the book refused leaves the row as stored; drop the edit this
    // command opened so that the refused flag is not tried again by the
    // next move. A typed note stays in its box.
    runtime::ErrorTrap cleanup;
    // The cleanup has a trap of its own, so a failing cancelUpdate() is dropped quietly and the
    // user sees only the message about the mark.
    cleanup.step([&] {
      auto& rs = data().Recordset();
      if (!editOpenBefore && rs.editMode() != book::Recordset::EditMode::None) rs.cancelUpdate();
    });
    m_parts.dialogs->msgBox(kWrongPlace, 48, failureTitle);
  }
}

void Bookmarks::LabelGOMarca_Click() {
  runtime::ErrorTrap trap;
  // The index must be chosen before the seek, because a seek looks its value up in the current
  // index.
  trap.step([&] { data().Recordset().setIndex(QStringLiteral("Ponteiro")); });
  trap.step([&] { data().Recordset().seek(QStringLiteral("="), QStringLiteral("S")); });
  if (trap.test([&] { return data().Recordset().noMatch(); })) {
    // A failed seek leaves no dependable current row, so the first page is made current before the
    // box opens.
    trap.step([&] { data().Recordset().moveFirst(); });
    trap.step([&] {
      m_parts.dialogs->msgBox(QStringLiteral("Não existem páginas marcadas!"), 0,
                              QStringLiteral("Fim do livro encontrado."));
    });
  }
  if (trap.pending()) m_parts.dialogs->msgBox(kWrongPlace, 48, QStringLiteral("Pesquisa invalida!"));
}

}  // namespace reader
