#pragma once

#include <QObject>
#include <QString>

#include "reader/view_parts.h"

namespace runtime {
class Command3D;
class DataControl;
class ImageBox;
class Label;
class OptionButton;
class Panel3D;
}  // namespace runtime

namespace reader {

class EbView;

// The search panel: the label "Pesquisa" opens a hidden 3-D panel whose
// three options choose a search by page number (index Num), chapter (CAP)
// or sub-chapter (SubCAP). The search asks for the value, seeks it in the
// option's index and reports in three result labels; a found page becomes
// the current page and its index keeps ordering the navigation arrows until
// the page table is rebuilt (Refresh of DataGeral) or another index is set.
//
// The panel holds no data of its own: it changes the visibility of its
// controls, the options' selection and the page recordset's index and
// current row.
class SearchPanel : public QObject {
  Q_OBJECT
 public:
  // Requires: view.frame() exists. Parented to the view.
  explicit SearchPanel(EbView& view);
  // Requires: parts.frame is set. parts.data may return nullptr (the
  // search then fails through its own box).
  SearchPanel(const ViewParts& parts, QObject* parent);

  // Shows SSPanelPesquisa; nothing else changes.
  void LabelPesquisa_Click();
  // One behaviour for the three options: hides the result labels and
  // BotRepaginar2, in that order, then shows BotaoPesquisa. Neither the
  // selection nor the page recordset is touched. A click on the option that
  // is already selected counts as a click too (the option button raises
  // Click on every click): after the panel was closed before a search, it
  // shows BotaoPesquisa again.
  void OptionNumPag_Click();
  void OptionCapitulo_Click();
  void OptionSubCapitulo_Click();
  // The search. Shows BotRepaginar2, then under the error trap: the input
  // box "Digite a palavra ou frase a encontrar." titled "Pesquisa activa"
  // with the option's default text; the option's index; Seek "=" with the
  // answer as typed (text, untrimmed). Found (the no-match flag reads false;
  // a reading that fails counts as found): "Pesquisa efectuada !" and
  // "Encontrada !". Not found: MoveFirst, Refresh, "Pesquisa efectuada !"
  // and "Não Encontrada !". A seek that fails with an error (a page number
  // that is not a number) found nothing: the steps for nothing found run,
  // so "Encontrada !" never shows for it. Then the options are cleared (page number,
  // chapter, sub-chapter), BotaoPesquisa is hidden and, when a step failed,
  // the box "Não existente." (48) titled "Pesquisa invalida!" shows.
  // With no option selected only the closing steps run.
  void BotaoPesquisa_Click();
  // Refresh of DataGeral, then hides BotRepaginar2. A rebuild that fails
  // shows why ("Não foi possível repaginar o eBook: ..." (48) titled
  // "Repaginação invalida!", unless the data control already said why it
  // could not store a changed note) and leaves the image shown, so the
  // reader can try again; the program keeps running.
  void BotRepaginar2_Click();
  // Hides BotaoPesquisa, BotRepaginar2 and SSPanelPesquisa, in that order.
  void BotFechaPesquisa_Click();

  // Controls (objectName = member name). LabelPesquisa and SSPanelPesquisa
  // lie in the window's frame, the others in SSPanelPesquisa.
  runtime::Label* LabelPesquisa = nullptr;
  runtime::Panel3D* SSPanelPesquisa = nullptr;
  runtime::OptionButton* OptionNumPag = nullptr;
  runtime::OptionButton* OptionCapitulo = nullptr;
  runtime::OptionButton* OptionSubCapitulo = nullptr;
  runtime::Command3D* BotaoPesquisa = nullptr;
  runtime::ImageBox* BotRepaginar2 = nullptr;
  runtime::Label* LabelPesqEfectuada = nullptr;
  runtime::Label* LabelEncontra = nullptr;
  runtime::Label* LabelNaoEncontra = nullptr;
  runtime::Command3D* BotFechaPesquisa = nullptr;

 private:
  void optionChosen();
  runtime::DataControl& data() const;

  ViewParts m_parts;
};

}  // namespace reader
