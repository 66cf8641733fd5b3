#pragma once

#include <QWidget>

#include <functional>

#include "reader/ebview.h"
#include "runtime/services/services.h"

namespace runtime {
class DataControl;
class Dialogs;
}  // namespace runtime

namespace reader {

// What a group of the main window's controls needs of the window: the frame
// it places its controls in, the page table's data control and the dialogs.
//
// The data control is read at each use, so a group may be built before the
// window has created DataGeral.
struct ViewParts {
  QWidget* frame = nullptr;
  std::function<runtime::DataControl*()> data;
  runtime::Dialogs* dialogs = nullptr;

  // The page table's data control as it is now. Throws book::Error (91)
  // when the window has none: the book is not open.
  runtime::DataControl& pageData() const;

  // Requires: view.frame() exists.
  static ViewParts of(EbView& view) {
    ViewParts parts;
    parts.frame = view.frame();
    parts.data = [&view] { return view.DataGeral; };
    parts.dialogs = view.services().dialogs;
    return parts;
  }
};

}  // namespace reader
