#pragma once

#include <QVariant>

class QWidget;

namespace runtime {

// A control bound to a field of its data control's current row.
//
// "Changed" means the content changed since the data control last showed a
// row in it, by typing or by code; the data control's own filling is no
// change.
class BoundControl {
 public:
  virtual ~BoundControl() = default;
  virtual QWidget* widget() = 0;
  // Shows a field value (null: nothing). Not a change.
  virtual void showValue(const QVariant& value) = 0;
  // The content as the value to store into the field.
  virtual QVariant boundValue() const = 0;
  virtual bool isChanged() const = 0;
  virtual void clearChanged() = 0;
  // While no row is current the control shows nothing and takes no typing.
  virtual void setNoRow(bool noRow) { (void)noRow; }
};

}  // namespace runtime
