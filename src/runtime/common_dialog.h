#pragma once

#include <QString>

namespace runtime {

// The common-dialog holder: three plain values that read back as written.
class CommonDialog {
 public:
  QString Filter, InitDir, FileName;
};

}  // namespace runtime
