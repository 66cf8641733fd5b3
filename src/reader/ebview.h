#pragma once

#include <QFrame>
#include <QString>

#include <functional>

#include "runtime/form.h"

namespace runtime {
class DataControl;
class ImageBox;
class Label;
class RichTextBox;
class TextArea;
class TextBox;
}  // namespace runtime

namespace reader {

class Bookmarks;
class SearchPanel;

// The main window "eBook do Bodrana": one page of the book at a time,
// through controls bound to the page table Geral.
//
// The window places and owns the controls of its reading side, its
// bookmarks, its search panel and its status line. The companion openers
// (screens) and the editor's commands and import panel (editor) are groups
// of their own, built on this window's frame by the program's composition
// (app); they reach the page controls through the members below.
class EbView : public runtime::Form {
  Q_OBJECT
 public:
  explicit EbView(const runtime::Services& services);
  ~EbView() override;

  // The frame PainelEntrada that holds every control; places are within it.
  QFrame* frame() const { return PainelEntrada; }

  // Puts the controls in their stacking order once every group has added
  // its own: the search and import panels over what they cover, the
  // background picture under all.
  void restack();

  void Form_Load() override;
  void Form_Unload(int& cancel) override;

  // The window's Unload handler belongs to the way out; the composition
  // sets it.
  std::function<void(int& cancel)> unloadHandler;

  // Handlers of the reading side.
  void BotLabelConta_Click();
  void BotRepaginar_Click();
  void DataGeral_MouseDown();

  // The page count, 16-bit signed; 0 when the window loads.
  qint16 TotalPaginas = 0;
  // The number given to the page being created (the new-page command).
  qint16 NovaPagina = 0;

  // Controls (objectName = member name).
  QFrame* PainelEntrada = nullptr;
  runtime::ImageBox* ImageFundo = nullptr;
  runtime::TextBox* TextNomeDoc = nullptr;
  runtime::TextBox* TextTipoDoc = nullptr;
  runtime::Label* LabelNumDoc = nullptr;
  runtime::TextBox* TextNumDoc = nullptr;
  runtime::Label* LabelTotalDoc = nullptr;
  runtime::Label* LabelDispTotalDoc = nullptr;
  runtime::ImageBox* ImageFoto = nullptr;
  runtime::RichTextBox* RichTextBoxDocumento = nullptr;
  runtime::TextBox* TextValorDoc = nullptr;
  runtime::TextBox* TextDataEntrada = nullptr;
  runtime::TextBox* TextDataEntrega = nullptr;
  runtime::Label* LabelObs = nullptr;
  runtime::TextArea* TextObs = nullptr;
  runtime::DataControl* DataGeral = nullptr;
  runtime::ImageBox* BotRepaginar = nullptr;
  runtime::ImageBox* BotLabelConta = nullptr;
  runtime::Label* LabelAutor = nullptr;
  runtime::Label* LabelInfo = nullptr;

  Bookmarks* bookmarks() const { return m_bookmarks; }
  SearchPanel* searchPanel() const { return m_search; }

 private:
  Bookmarks* m_bookmarks = nullptr;
  SearchPanel* m_search = nullptr;
};

}  // namespace reader
