#include "app/program.h"

#include "editor/editor.h"
#include "editor/page_controls.h"
#include "reader/ebview.h"
#include "reader/entry_screen.h"
#include "reader/tips.h"
#include "runtime/dialogs.h"
#include "runtime/forms.h"
#include "runtime/services/clock.h"
#include "runtime/services/shell.h"
#include "screens/companion_openers.h"
#include "screens/screen_forms.h"

namespace app {

Program::Program() : Program(nullptr, nullptr, nullptr) {}

Program::Program(runtime::Dialogs* dialogs, runtime::Shell* shell, runtime::Clock* clock) {
  runtime::Services services;
  if (!shell) {
    m_ownShell = std::make_unique<runtime::XdgShell>();
    shell = m_ownShell.get();
  }
  if (!dialogs) {
    m_ownDialogs = std::make_unique<runtime::QtDialogs>(shell);
    dialogs = m_ownDialogs.get();
  }
  if (!clock) {
    m_ownClock = std::make_unique<runtime::Clock>();
    clock = m_ownClock.get();
  }
  services.dialogs = dialogs;
  services.shell = shell;
  services.clock = clock;
  m_forms = std::make_unique<runtime::Forms>(services);
  registerForms();
}

Program::~Program() = default;

runtime::Forms& Program::forms() { return *m_forms; }
const runtime::Services& Program::services() const { return m_forms->services(); }

void Program::start() { m_forms->show(QStringLiteral("PainelEntrada")); }

void Program::registerForms() {
  auto& forms = *m_forms;
  forms.registerForm("PainelEntrada", [](const runtime::Services& s) { return new reader::EntryScreen(s); });
  forms.registerForm("eBView", [](const runtime::Services& s) {
    auto* view = new reader::EbView(s);
    // Groups of the companion screens and of the editor are added here, on
    // the window's frame, before the stacking order and the tips are set.
    editor::PageControls pc{view,
                            view->frame(),
                            view->DataGeral,
                            view->TextNumDoc,
                            view->TextValorDoc,
                            view->TextNomeDoc,
                            view->TextTipoDoc,
                            view->TextDataEntrada,
                            view->TextDataEntrega,
                            view->TextObs,
                            view->RichTextBoxDocumento,
                            view->ImageFoto,
                            view->LabelDispTotalDoc,
                            &view->TotalPaginas,
                            &view->NovaPagina};
    new editor::Editor(pc);
    auto* openers = new screens::CompanionOpeners(view->frame(), view->services());
    view->unloadHandler = [openers](int& cancel) { openers->eBView_Unload(cancel); };
    view->restack();
    reader::applyTips(view, view->LabelInfo);
    return view;
  });
  screens::registerForms(forms);
}

}  // namespace app
