#pragma once

#include <QFrame>
#include <QString>

namespace runtime {

// 3-D panel: a bevelled container with its caption centred along the top.
class Panel3D : public QFrame {
  Q_OBJECT
 public:
  Panel3D(QWidget* parent, const QString& name, const QString& caption = QString());
  void setCaption(const QString& caption);
  QString caption() const { return m_caption; }
  void setColors(quint32 backBgr, quint32 foreBgr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_caption;
};

}  // namespace runtime
