#include "runtime/data_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "book/database.h"
#include "book/error.h"
#include "runtime/bound_control.h"
#include "runtime/control_values.h"
#include "runtime/dialogs.h"
#include "runtime/error_trap.h"
#include "runtime/form.h"
#include "runtime/units.h"

namespace runtime {

namespace {

// Why a change could not be stored, as every box of the data control says it.
QString refusedText(const QString& cause) {
  return QStringLiteral("Não foi possível gravar as alterações desta página: %1").arg(cause);
}

QToolButton* arrowButton(QWidget* parent, const QString& name, const QString& text,
                         const QString& accessible) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setAccessibleName(accessible);
  b->setAutoRaise(false);
  b->setFocusPolicy(Qt::NoFocus);
  // A disabled arrow (one step past either end) is drawn dimmed.
  b->setStyleSheet(
      QStringLiteral("QToolButton { color: #ffffff; background: #000000; border: 1px outset #808080;"
                     " padding: 0px; }"
                     "QToolButton:pressed { border: 1px inset #808080; }"
                     "QToolButton:disabled { color: #404040; border: 1px solid #303030; }"));
  return b;
}
}  // namespace

DataControl::DataControl(Form* form, QWidget* parent, const QString& name, Dialogs* dialogs)
    : QWidget(parent), m_dialogs(dialogs) {
  setObjectName(name);
  setAccessibleName(name);
  if (form) form->addDataControl(this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_first = arrowButton(this, name + "_First", QStringLiteral("|◀"), QStringLiteral("Primeira página"));
  m_previous = arrowButton(this, name + "_Previous", QStringLiteral("◀"), QStringLiteral("Página anterior"));
  m_next = arrowButton(this, name + "_Next", QStringLiteral("▶"), QStringLiteral("Página seguinte"));
  m_last = arrowButton(this, name + "_Last", QStringLiteral("▶|"), QStringLiteral("Última página"));
  m_caption = new QLabel(this);
  m_caption->setAlignment(Qt::AlignCenter);
  m_caption->setTextFormat(Qt::PlainText);
  m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The caption is drawn centred in the space between the arrows and cut at
  // its edges; it never pushes the arrows aside.
  m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(m_first);
  layout->addWidget(m_previous);
  layout->addWidget(m_caption, 1);
  layout->addWidget(m_next);
  layout->addWidget(m_last);
  connect(m_first, &QToolButton::clicked, this, [this] { arrow(&book::Recordset::moveFirst); });
  connect(m_previous, &QToolButton::clicked, this, [this] { arrow(&book::Recordset::movePrevious); });
  connect(m_next, &QToolButton::clicked, this, [this] { arrow(&book::Recordset::moveNext); });
  connect(m_last, &QToolButton::clicked, this, [this] { arrow(&book::Recordset::moveLast); });
  setAutoFillBackground(true);
  updateArrows();
}

void DataControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // An arrow is as wide as the bar is high within its one-pixel edge.
  for (QToolButton* b : {m_first, m_previous, m_next, m_last}) b->setFixedWidth(qMax(1, height() - 1));
}

DataControl::~DataControl() {
  if (m_recordset) m_recordset->setObserver(nullptr);
}

void DataControl::setCaption(const QString& caption) { m_caption->setText(caption); }
QString DataControl::caption() const { return m_caption->text(); }

void DataControl::setColors(quint32 backBgr, quint32 foreBgr) {
  setPalette(withFaceColors(palette(), backBgr, foreBgr));
}

void DataControl::bind(BoundControl* control, const QString& field) {
  m_bindings.append({control, field});
  control->setNoRow(!m_recordset || !m_recordset->hasCurrent());
}

void DataControl::report(const QString& message) {
  if (m_dialogs) m_dialogs->msgBox(message, 48, QString());
}

bool DataControl::askYes(const QString& prompt) {
  // Yes and No, the exclamation icon, No the default.
  return m_dialogs && m_dialogs->msgBox(prompt, 4 + 48 + 256, QString()) == vbYes;
}

void DataControl::open() {
  m_recordset.reset();
  try {
    auto db = book::Database::open(m_databaseName);
    m_recordset = std::make_unique<book::Recordset>(db, m_recordSource);
    m_recordset->setObserver(this);
  } catch (const book::Error& e) {
    m_recordset.reset();
    showRow();
    report(e.description());
    return;
  }
  showRow();
}

book::Recordset& DataControl::Recordset() {
  if (!m_recordset)
    throw book::Error(91, QStringLiteral("O livro não está aberto: não há tabela de páginas."));
  return *m_recordset;
}

bool DataControl::hasPendingChange() const {
  for (const auto& b : m_bindings)
    if (b.control->isChanged()) return true;
  return false;
}

void DataControl::writeBack() {
  if (!m_recordset) return;
  if (!hasPendingChange() && m_recordset->editMode() == book::Recordset::EditMode::None) return;
  store();
}

void DataControl::store(book::Recordset::UpdateCheck check) {
  auto& rs = Recordset();
  const bool openedHere = rs.editMode() == book::Recordset::EditMode::None;
  try {
    if (openedHere) rs.edit();
    for (const auto& b : m_bindings)
      if (b.control->isChanged()) rs.setField(b.field, b.control->boundValue());
    rs.update(check);
  } catch (...) {
    // A failed write leaves the stored row as it was and the typed content
    // in its controls.
    if (openedHere && rs.editMode() != book::Recordset::EditMode::None) rs.cancelUpdate();
    throw;
  }
  for (const auto& b : m_bindings) b.control->clearChanged();
}

void DataControl::beforeMove() {
  try {
    writeBack();
  } catch (const book::Error& e) {
    // The change stays in its control. A move made by a step of a
    // handler's error trap leaves the failure to that trap, and the
    // handler's one closing box reports it; otherwise say why it could not
    // be stored, and let the reader choose where the book allows it.
    if (!ErrorTrap::trapping() && goOnAfterRefusal(e)) return;
    throw;
  }
}

bool DataControl::goOnAfterRefusal(const book::Error& e) {
  if (e.number() == book::err::kChangedElsewhere && m_recordset && m_recordset->hasCurrent()) {
    const book::Bookmark row = m_recordset->bookmark();
    if (m_changedElsewhere != row) {
      // Told once; the change stays in its control, where the reader can
      // still copy it, and the other program's text stays in the book.
      m_changedElsewhere = row;
      report(refusedText(e.description()) +
             QStringLiteral(" As alterações continuam na caixa e o texto do outro programa foi mantido."));
      return false;
    }
    // The next move asks; No, the default, leaves the other program's text
    // and goes on without the change.
    const QString prompt =
        e.description() + QStringLiteral(
                              "\n\nGravar as alterações desta página por cima das do outro "
                              "programa?\n(Não: continuar sem as gravar.)");
    if (askYes(prompt)) {
      try {
        store(book::Recordset::UpdateCheck::WriteOver);
        return true;
      } catch (const book::Error& again) {
        report(refusedText(again.description()));
        return false;
      }
    }
    discardPendingChange();
    return true;
  }
  if (e.number() == book::err::kReadOnly) {
    // A book that can never store the change: the reader chooses between
    // staying with it and going on without it, as on leaving.
    if (!askYes(refusedText(e.description()) + QStringLiteral("\n\nContinuar sem as gravar?"))) return false;
    discardPendingChange();
    return true;
  }
  // The change stays in its control; say why it could not be stored.
  report(refusedText(e.description()));
  return false;
}

void DataControl::afterMove() { showRow(); }

void DataControl::showRow() {
  m_changedElsewhere = 0;
  const bool row = m_recordset && m_recordset->hasCurrent();
  for (const auto& b : m_bindings) {
    QVariant value;
    if (row) {
      try {
        value = m_recordset->field(b.field);
      } catch (const book::Error&) {
      }
    }
    b.control->showValue(value);
    b.control->clearChanged();
    b.control->setNoRow(!row);
  }
  updateArrows();
}

void DataControl::updateArrows() {
  const bool open = m_recordset != nullptr;
  const bool empty = !open || (m_recordset->bof() && m_recordset->eof());
  m_first->setEnabled(open && !empty);
  m_last->setEnabled(open && !empty);
  m_previous->setEnabled(open && !empty && !m_recordset->bof());
  m_next->setEnabled(open && !empty && !m_recordset->eof());
}

void DataControl::arrow(void (book::Recordset::*move)()) {
  if (!m_recordset) return;
  try {
    ((*m_recordset).*move)();
  } catch (const book::Error& e) {
    // A refused write-back has been reported by beforeMove already.
    if (hasPendingChange()) return;
    report(e.description());
  }
  updateArrows();
}

void DataControl::Refresh() {
  if (!m_recordset) {
    auto db = book::Database::open(m_databaseName);
    m_recordset = std::make_unique<book::Recordset>(db, m_recordSource);
    m_recordset->setObserver(this);
    showRow();
    return;
  }
  m_recordset->requery();
}

void DataControl::UpdateRecord() { store(); }

bool DataControl::storeBeforeLeaving() {
  try {
    writeBack();
    return true;
  } catch (const book::Error& e) {
    // A later move on this page asks whether to write over the other
    // program's change.
    if (e.number() == book::err::kChangedElsewhere && m_recordset && m_recordset->hasCurrent())
      m_changedElsewhere = m_recordset->bookmark();
    if (!askYes(refusedText(e.description()) + QStringLiteral("\n\nSair sem as gravar?"))) return false;
  }
  discardPendingChange();
  return true;
}

void DataControl::discardPendingChange() {
  for (const auto& b : m_bindings) b.control->clearChanged();
  if (m_recordset && m_recordset->editMode() != book::Recordset::EditMode::None) m_recordset->cancelUpdate();
}

bool DataControl::closeForUnload() {
  if (!storeBeforeLeaving()) return false;
  if (m_recordset) m_recordset->setObserver(nullptr);
  m_recordset.reset();
  return true;
}

void DataControl::mousePressEvent(QMouseEvent* event) {
  emit MouseDown();
  QWidget::mousePressEvent(event);
}

}  // namespace runtime
