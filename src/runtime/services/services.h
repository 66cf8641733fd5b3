#pragma once

namespace runtime {

class Clock;
class Dialogs;
class Forms;
class Shell;

// The platform services every form is given. Not owned.
struct Services {
  Dialogs* dialogs = nullptr;
  Shell* shell = nullptr;
  Clock* clock = nullptr;
  Forms* forms = nullptr;
};

}  // namespace runtime
