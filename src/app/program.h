#pragma once

#include <memory>

#include "runtime/services/services.h"

namespace reader {
class EbView;
}

namespace runtime {
class Clock;
class Dialogs;
class Forms;
class Shell;
}  // namespace runtime

namespace app {

// The main window eBView as the program runs it: the window with its
// reading side, the editor's commands and import panel, the companion
// openers, the way out as the window's Unload handler, then the stacking
// order and the status-line tips of every group, each set once. The form
// run time calls it when eBView is first shown.
reader::EbView* composeMainWindow(const runtime::Services& services);

// The program: its services and every form, with the main window composed
// by composeMainWindow. main() runs it, and so do the tests.
class Program {
 public:
  // Production services: Qt dialogs, the xdg-open shell, the system clock.
  Program();
  // Given services (tests); null ones get the production implementation.
  Program(runtime::Dialogs* dialogs, runtime::Shell* shell, runtime::Clock* clock = nullptr);
  ~Program();

  runtime::Forms& forms();
  const runtime::Services& services() const;

  // Shows the start form, the entry screen PainelEntrada.
  void start();

 private:
  void registerForms();
  std::unique_ptr<runtime::Shell> m_ownShell;
  std::unique_ptr<runtime::Dialogs> m_ownDialogs;
  std::unique_ptr<runtime::Clock> m_ownClock;
  std::unique_ptr<runtime::Forms> m_forms;
};

}  // namespace app
