#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "runtime/services/services.h"
#include "runtime/units.h"

namespace runtime {

class DataControl;

// A form of the program: a top-level window with its controls, its data
// controls and its handlers. Forms are loaded, shown and unloaded through
// Forms; the close box unloads the form.
class Form : public QWidget {
  Q_OBJECT
 public:
  enum class Border {
    None,             // no border, no title bar
    FixedToolWindow,  // thin title bar with a close box, fixed size
    SizableToolWindow,
  };

  Form(const Services& services, const QString& name);
  ~Form() override;

  const Services& services() const { return m_services; }

  // Place and client size in twips; border style; not in the task bar.
  void setFormGeometry(const TwipsRect& twips);
  // A form with no border has no close box: a close request of the window
  // system (Alt+F4, say) leaves it open; only its own command unloads it.
  void setBorder(Border border);

  // Load handler: runs once, when the form is loaded (after its data
  // controls opened). May throw: the load then fails.
  virtual void Form_Load() {}
  // Unload handler: runs before the form is destroyed; setting cancel to
  // non-zero keeps the form loaded.
  virtual void Form_Unload(int& cancel) { (void)cancel; }

  // Data controls of this form: opened before Load, written back and
  // closed on Unload. Registered by the DataControl itself.
  void addDataControl(DataControl* control);
  const QList<DataControl*>& dataControls() const { return m_dataControls; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class Forms;
  Services m_services;
  QList<DataControl*> m_dataControls;
  bool m_closing = false;  // set by Forms while it destroys the form
  Border m_border = Border::SizableToolWindow;
};

}  // namespace runtime
