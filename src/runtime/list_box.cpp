/*
 * Splits the list's visible height evenly among a chosen number of entries and does so again after
 * each resize.
 */
#include "runtime/list_box.h"

#include "runtime/units.h"

namespace runtime {

ListBox::ListBox(QWidget* parent, const QString& name) : QListWidget(parent) { setObjectName(name); }

void ListBox::setExtendedSelection(bool on) {
  setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListBox::setVisibleRows(int rows) {
  m_rows = rows;
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  applyRows();
}

void ListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  applyRows();
}

void ListBox::applyRows() {
  if (m_rows <= 0) return;
  // A height of 100 with 7 rows gives 14 each, leaving 2 pixels over; the minimum of 1 covers a
  // list not yet laid out.
  const int height = qMax(1, viewport()->height() / m_rows);
  for (int i = 0; i < count(); ++i) item(i)->setSizeHint(QSize(0, height));
}

void ListBox::setColors(quint32 backBgr, quint32 foreBgr) {
  QPalette p = palette();
  p.setColor(QPalette::Base, bgr(backBgr));
  p.setColor(QPalette::Text, bgr(foreBgr));
  setPalette(p);
}

}  // namespace runtime
