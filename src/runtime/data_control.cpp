#include "runtime/data_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "book/database.h"
#include "book/error.h"
#include "runtime/bound_control.h"
#include "runtime/dialogs.h"
#include "runtime/error_trap.h"
#include "runtime/form.h"
#include "runtime/units.h"

namespace runtime {

namespace {
QToolButton* arrowButton(QWidget* parent, const QString& name, const QString& text,
                         const QString& accessible) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setAccessibleName(accessible);
  b->setAutoRaise(false);
  b->setFocusPolicy(Qt::NoFocus);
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

DataControl::~DataControl() {
  if (m_recordset) m_recordset->setObserver(nullptr);
}

void DataControl::setCaption(const QString& caption) { m_caption->setText(caption); }
QString DataControl::caption() const { return m_caption->text(); }

void DataControl::setColors(quint32 backBgr, quint32 foreBgr) {
  QPalette p = palette();
  p.setColor(QPalette::Window, bgr(backBgr));
  p.setColor(QPalette::WindowText, bgr(foreBgr));
  p.setColor(QPalette::Button, bgr(backBgr));
  p.setColor(QPalette::ButtonText, bgr(foreBgr));
  setPalette(p);
}

void DataControl::bind(BoundControl* control, const QString& field) {
  m_bindings.append({control, field});
  control->setNoRow(!m_recordset || !m_recordset->hasCurrent());
}

void DataControl::report(const QString& message) {
  if (m_dialogs) m_dialogs->msgBox(message, 48, QString());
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

void DataControl::store() {
  auto& rs = Recordset();
  const bool openedHere = rs.editMode() == book::Recordset::EditMode::None;
  try {
    if (openedHere) rs.edit();
    for (const auto& b : m_bindings)
      if (b.control->isChanged()) rs.setField(b.field, b.control->boundValue());
    rs.update();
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
    // The change stays in its control; say why it could not be stored,
    // unless the move was made by a step of a handler's error trap: the
    // failure then goes to that trap, and the handler's one closing box
    // reports it.
    if (!ErrorTrap::trapping())
      report(QStringLiteral("Não foi possível gravar as alterações desta página: %1").arg(e.description()));
    throw;
  }
}

void DataControl::afterMove() { showRow(); }

void DataControl::showRow() {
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
    const QString prompt = QStringLiteral(
                               "Não foi possível gravar as alterações desta página: %1\n\n"
                               "Sair sem as gravar?")
                               .arg(e.description());
    if (!m_dialogs || m_dialogs->msgBox(prompt, 4 + 48 + 256, QString()) != vbYes) return false;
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
