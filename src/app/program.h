#pragma once

#include <memory>

#include "runtime/services/services.h"

namespace runtime {
class Clock;
class Dialogs;
class Forms;
class Shell;
}  // namespace runtime

namespace app {

// The program: its services and every form, with the main window composed
// of the groups of controls of the reader, the companion screens and the
// editor.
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
