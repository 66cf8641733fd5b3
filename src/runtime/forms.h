#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

#include "runtime/services/services.h"

namespace runtime {

class Form;

// The form run time: which forms exist, which are loaded, and the program's
// end. A form is created by its first Show (or Load) and destroyed by its
// Unload; the program ends when no form is left, or at once on End.
class Forms : public QObject {
  Q_OBJECT
 public:
  using Factory = std::function<Form*(const Services&)>;

  explicit Forms(const Services& services);
  ~Forms() override;

  // The services handed to every form (with forms set to this object).
  const Services& services() const { return m_services; }

  void registerForm(const QString& name, Factory factory);

  // Show modeless: loads the form when it is not loaded (its data controls
  // open, its Load handler runs), then shows it in front. A loaded form is
  // only brought to the front. An error raised during the load is thrown to
  // the caller (the half-loaded form is destroyed unless its Load handler
  // had already shown it; it then stays loaded, as a form does that showed
  // itself before failing).
  Form* show(const QString& name);
  // Loads without showing. Returns the loaded form.
  Form* load(const QString& name);

  // Unload: runs the Unload handler (which may cancel), writes back and
  // closes the form's data controls (a refused write-back keeps the form
  // loaded), destroys the form; when no form is left, the program ends.
  // Unloading a form that is not loaded does nothing. Returns true when the
  // form is gone.
  bool unload(const QString& name);
  bool unload(Form* form);

  // End: every form closes at once, no Unload handler runs, the program
  // ends with exit code 0.
  void end();

  // Holds off the end that the unload of the last form brings, for the
  // length of one handler that unloads its own form and then shows another
  // (the entry screen's "Iniciar"). When the last hold goes and still no
  // form is loaded, the program ends then. End() is never held off.
  class EndHold {
   public:
    explicit EndHold(Forms& forms);
    ~EndHold();
    EndHold(const EndHold&) = delete;
    EndHold& operator=(const EndHold&) = delete;

   private:
    QPointer<Forms> m_forms;
  };

  // Stores the pending changes of every data control of every loaded form.
  // Returns false when one could not be stored and the reader chose to stay
  // (DataControl::storeBeforeLeaving).
  bool storePendingChanges();

  Form* find(const QString& name) const;
  bool isLoaded(const QString& name) const { return find(name) != nullptr; }
  QStringList loadedForms() const;
  bool ended() const { return m_ended; }

 signals:
  // The program is ending (End, or the last form unloaded). The program's
  // main loop quits on it; the run time itself never stops the loop, so a
  // caller that runs forms without one (a test) is not affected.
  void programEnded();

 private:
  void destroy(Form* form);
  void finish();

  Services m_services;
  std::map<QString, Factory> m_factories;
  QList<QPointer<Form>> m_loaded;  // in load order
  bool m_ended = false;
  int m_endHolds = 0;
  bool m_endWaiting = false;  // the last form went while the end was held
};

}  // namespace runtime
