/*
 * Gives the window's controls a short description that shows in a label while the mouse moves over
 * them. The texts sit in one fixed table keyed by object name. applyTips walks that table, looks
 * each control up below the window and hooks its mouse-move event with a closure that writes the
 * text. A dynamic property on the control records the hook, so a repeated pass adds hooks just to
 * controls that had none.
 */
#include "reader/tips.h"

#include <QPointer>
#include <QWidget>

#include "runtime/events.h"
#include "runtime/label.h"

namespace reader {

namespace {
// Set on a control once its tip is hooked.
constexpr const char* kTipHooked = "ebookTipHooked";
}  // namespace

const QList<Tip>& tipTable() {
  // Built on the first call and shared by later ones, so the reference returned stays valid for
  // the rest of the run. A control name has to equal the objectName exactly, case included, or the
  // lookup in applyTips misses it.
  static const QList<Tip> table = {
      {QStringLiteral("BotRepaginar"), QStringLiteral("Repaginar")},
      {QStringLiteral("BotLabelConta"), QStringLiteral("Total de páginas")},
      {QStringLiteral("TextObs"),
       QStringLiteral("Notas do Autor e do Leitor. Para gravar carregue nas setas de navegação do eBook")},
      {QStringLiteral("LabelMarca"), QStringLiteral("Marca página no eBook")},
      {QStringLiteral("LabelDesmarca"), QStringLiteral("Desmarca página no eBook")},
      {QStringLiteral("LabelGOMarca"), QStringLiteral("Encontra página marcada")},
      {QStringLiteral("LabelPesquisa"), QStringLiteral("Activa Pesquisas")},
      {QStringLiteral("SSPanelPesquisa"),
       QStringLiteral("Após pesquisa e consulta efectuada, deverá repaginar.")},
      {QStringLiteral("BotaoPesquisa"), QStringLiteral("Activa a Pesquisa")},
      {QStringLiteral("BotRepaginar2"), QStringLiteral("Repaginar")},
      {QStringLiteral("LabelFicha"), QStringLiteral("Ficha do Autor")},
      {QStringLiteral("LabelResumo"), QStringLiteral("Resumo")},
      {QStringLiteral("LabelPrefacio"), QStringLiteral("Prefácio")},
      {QStringLiteral("BotIndice"), QStringLiteral("Indice")},
      {QStringLiteral("LabelMusicaON"), QStringLiteral("Liga Musica")},
      {QStringLiteral("LabelMusicaOFF"), QStringLiteral("Desliga Musica")},
      {QStringLiteral("BotLabelSai"), QStringLiteral("Sai do eBook")},
      {QStringLiteral("Contador"), QStringLiteral("Total de páginas")},
      {QStringLiteral("cmdRefresh"), QStringLiteral("Termina e actualiza alterações na página")},
      {QStringLiteral("cmdAdd"), QStringLiteral("Edição de página")},
      {QStringLiteral("cmdUpdate"), QStringLiteral("Grava página")},
      {QStringLiteral("cmdNova"), QStringLiteral("Nova página")},
      {QStringLiteral("cmdDelete"), QStringLiteral("Elimina a corrente página")},
      {QStringLiteral("File1"), QStringLiteral("Ínserção de textos.")},
      {QStringLiteral("File2"), QStringLiteral("Ínserção de imagens.")},
  };
  return table;
}

int applyTips(QWidget* window, runtime::Label* line) {
  if (!window || !line) return 0;
  int hooked = 0;
  // The hooks may outlive the label; a QPointer turns null when the label is destroyed, and the
  // closure then does nothing.
  const QPointer<runtime::Label> target(line);
  for (const Tip& tip : tipTable()) {
    QWidget* control = window->findChild<QWidget*>(tip.control);
    // A property that was never set reads as an invalid QVariant, whose toBool is false, so a
    // control passes here on its first visit.
    if (!control || control->property(kTipHooked).toBool()) continue;
    control->setProperty(kTipHooked, true);
    const QString text = tip.text;
    runtime::onMouseMove(control, [target, text] {
      if (target) target->setCaption(text);
    });
    ++hooked;
  }
  return hooked;
}

}  // namespace reader
