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

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace app {

namespace {

// Qt's own texts (the text boxes' context menus, among others) in
// Portuguese, once per process. Qt ships its Portuguese as pt_BR; without
// the file they stay as Qt wrote them.
void installQtPortuguese() {
  static QTranslator* installed = nullptr;
  if (installed || !QCoreApplication::instance()) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
}

}  // namespace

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
  installQtPortuguese();
  m_forms = std::make_unique<runtime::Forms>(services);
  registerForms();
}

Program::~Program() = default;

runtime::Forms& Program::forms() { return *m_forms; }
const runtime::Services& Program::services() const { return m_forms->services(); }

void Program::start() { m_forms->show(QStringLiteral("PainelEntrada")); }

namespace {

// The main window's page counters as the editor reaches them: through the
// window that holds them. A child of the window, so it lives as long.
class WindowCounters final : public QObject, public editor::PageCounters {
 public:
  explicit WindowCounters(reader::EbView* view) : QObject(view), m_view(view) {}
  qint16 totalPaginas() const override { return m_view->TotalPaginas; }
  void setTotalPaginas(qint16 count) override { m_view->TotalPaginas = count; }
  qint16 novaPagina() const override { return m_view->NovaPagina; }
  void setNovaPagina(qint16 number) override { m_view->NovaPagina = number; }

 private:
  reader::EbView* m_view;
};

}  // namespace

reader::EbView* composeMainWindow(const runtime::Services& services) {
  auto* view = new reader::EbView(services);
  // The groups of the companion screens and of the editor go on the
  // window's frame first; the stacking order and the tips are set once,
  // when every group has placed its controls.
  new editor::Editor(editor::PageControls{.window = view,
                                          .counters = new WindowCounters(view),
                                          .frame = view->frame(),
                                          .DataGeral = view->DataGeral,
                                          .TextNumDoc = view->TextNumDoc,
                                          .TextValorDoc = view->TextValorDoc,
                                          .TextNomeDoc = view->TextNomeDoc,
                                          .TextTipoDoc = view->TextTipoDoc,
                                          .TextDataEntrada = view->TextDataEntrada,
                                          .TextDataEntrega = view->TextDataEntrega,
                                          .TextObs = view->TextObs,
                                          .RichTextBoxDocumento = view->RichTextBoxDocumento,
                                          .ImageFoto = view->ImageFoto,
                                          .LabelDispTotalDoc = view->LabelDispTotalDoc});
  auto* openers = new screens::CompanionOpeners(view->frame(), view->services());
  view->unloadHandler = [openers](int& cancel) { openers->eBView_Unload(cancel); };
  view->restack();
  reader::applyTips(view, view->LabelInfo);
  return view;
}

void Program::registerForms() {
  auto& forms = *m_forms;
  forms.registerForm("PainelEntrada", [](const runtime::Services& s) { return new reader::EntryScreen(s); });
  forms.registerForm("eBView", [](const runtime::Services& s) { return composeMainWindow(s); });
  screens::registerForms(forms);
}

}  // namespace app
