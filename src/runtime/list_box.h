#pragma once

#include <QListWidget>
#include <QString>

namespace runtime {

// List box; ListIndex is the current entry (-1: none).
class ListBox : public QListWidget {
  Q_OBJECT
 public:
  ListBox(QWidget* parent, const QString& name);
  int ListIndex() const { return currentRow(); }
  void setExtendedSelection(bool on);
  void setColors(quint32 backBgr, quint32 foreBgr);
  // Shows this many whole entries at a time: the entries share the height
  // of the list (call after the entries are added).
  void setVisibleRows(int rows);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyRows();
  int m_rows = 0;
};

}  // namespace runtime
