/*
 * Creates forms by name from registered factories, keeps the list of loaded ones and takes them
 * down again. Loading opens a form's data controls before Form_Load; unloading runs Form_Unload,
 * stores, closes, then destroys. When an unload leaves no form, finish announces the program's end
 * once, or an EndHold delays it.
 */
#include "runtime/forms.h"

#include "book/error.h"
#include "runtime/data_control.h"
#include "runtime/form.h"

namespace runtime {

// Each form receives a copy of these services, through which its close box reaches this object.
Forms::Forms(const Services& services) : m_services(services) { m_services.forms = this; }

// Deletes at once instead of through the event loop; Form_Unload is not run here.
Forms::~Forms() {
  for (const auto& form : m_loaded) {
    if (form) {
      form->m_closing = true;
      delete form.data();
    }
  }
}

void Forms::registerForm(const QString& name, Factory factory) { m_factories[name] = std::move(factory); }

Form* Forms::find(const QString& name) const {
  for (const auto& form : m_loaded)
    if (form && form->objectName() == name) return form;
  return nullptr;
}

QStringList Forms::loadedForms() const {
  QStringList names;
  for (const auto& form : m_loaded)
    if (form) names << form->objectName();
  return names;
}

Form* Forms::load(const QString& name) {
  // A form already loaded is returned as it is; Form_Load does not run again.
  if (Form* form = find(name)) return form;
  auto it = m_factories.find(name);
  if (it == m_factories.end())
    throw book::Error(book::err::kFileNotFound, QStringLiteral("Formulário inexistente: %1.").arg(name));
  Form* form = it->second(m_services);
  form->setObjectName(name);
  // Listed before its handlers run, so a load of the same name from within Form_Load finds this
  // form instead of making a second.
  m_loaded.append(form);
  try {
    for (DataControl* data : form->dataControls()) data->open();
    form->Form_Load();
  } catch (...) {
    // A form that became visible before the failure stays loaded; a hidden one is removed. The
    // error reaches the caller either way.
    if (!form->isVisible()) {
      m_loaded.removeAll(form);
      form->m_closing = true;
      delete form;
    }
    throw;
  }
  return form;
}

Form* Forms::show(const QString& name) {
  Form* form = load(name);
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

bool Forms::unload(const QString& name) {
  Form* form = find(name);
  return form ? unload(form) : true;
}

bool Forms::unload(Form* form) {
  if (!form || !m_loaded.contains(form) || form->m_closing) return true;
  int cancel = 0;
  form->Form_Unload(cancel);
  // Form_Unload may itself have called end(), which has already destroyed the forms: that counts
  // as unloaded, whatever cancel says.
  if (cancel != 0 || m_ended) return m_ended;
  // Every pending change is stored before any data control closes: when one
  // is refused (the control said why) the form stays whole, none closed.
  for (DataControl* data : form->dataControls()) {
    if (!data->storeBeforeLeaving()) return false;
  }
  for (DataControl* data : form->dataControls()) {
    if (!data->closeForUnload()) return false;
  }
  destroy(form);
  bool any = false;
  for (const auto& f : m_loaded)
    if (f) any = true;
  if (!any) {
    if (m_endHolds > 0)
      m_endWaiting = true;
    else
      finish();
  }
  return true;
}

Forms::EndHold::EndHold(Forms& forms) : m_forms(&forms) { ++forms.m_endHolds; }

Forms::EndHold::~EndHold() {
  if (!m_forms) return;
  Forms& forms = *m_forms;
  // Only the last hold to go releases the end: with two, the first leaves the count at 1 and
  // returns.
  if (--forms.m_endHolds > 0 || !forms.m_endWaiting) return;
  forms.m_endWaiting = false;
  // A form loaded during the hold keeps the program running.
  if (forms.loadedForms().isEmpty()) forms.finish();
}

void Forms::destroy(Form* form) {
  m_loaded.removeAll(form);
  form->m_closing = true;
  form->hide();
  // Deletion waits for the event loop because a handler of this form may still be on the call
  // stack.
  form->deleteLater();
}

void Forms::end() {
  // Iterates over a copy, since destroy removes entries from m_loaded.
  const auto forms = m_loaded;
  for (const auto& form : forms)
    if (form) destroy(form);
  finish();
}

bool Forms::storePendingChanges() {
  bool stored = true;
  for (const auto& form : m_loaded) {
    if (!form) continue;
    // A refusal does not stop the loop; the remaining controls still get to store their changes.
    for (DataControl* data : form->dataControls())
      if (!data->storeBeforeLeaving()) stored = false;
  }
  return stored;
}

void Forms::finish() {
  if (m_ended) return;
  m_ended = true;
  emit programEnded();
}

}  // namespace runtime
