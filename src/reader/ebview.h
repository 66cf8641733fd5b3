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
// (app); they reach the page controls through the members below. The
// composition then sets the stacking order (restack) and the status-line
// tips (reader::applyTips) once, for every group together; the window's
// constructor sets neither.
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
  //
  // Labels and images lie under every windowed control (text boxes,
  // buttons, panels, lists, the navigation bar), as a form draws them;
  // ImageFundo goes to the bottom; SSPanelPesquisa and SSPanelListaImagens,
  // when a group has created them, go to the top. Within each layer every
  // control keeps the order in which its group placed it (runtime::place puts a control
  // under those placed before it), so a group that needs an order among its
  // own controls, as the bookmark labels do, gets it by its placing order.
  // May be called again after more controls are added.
  //
  // Then sizes the frame and the window's client area to hold every control
  // wholly (the editor's commands reach below the stored frame); the window
  // is never smaller than its stored size.
  void restack();

  void Form_Load() override;
  void Form_Unload(int& cancel) override;

  // The window's Unload handler belongs to the way out; the composition
  // sets it.
  std::function<void(int& cancel)> unloadHandler;

  // Handlers of the reading side. None arms an error trap; each ends in a
  // sound state of its own when a step fails (see each one).

  // The page count: MoveLast (a changed note is written back first),
  // TotalPaginas = the record count, LabelDispTotalDoc shows its digits,
  // Refresh of DataGeral (no index, the first page in stored order).
  // - Empty Geral: TotalPaginas 0, the label shows "0", no page is current;
  //   no box.
  // - More than 32,767 pages: the count does not fit TotalPaginas; the box
  //   kCountTooLarge (48) titled kCountTitle shows, TotalPaginas and the
  //   label keep their values, and the window still ends on the first page.
  // - Book not open: the box "Não foi possível contar as páginas do eBook:
  //   <engine's message>" (48) titled kCountTitle; nothing else changes.
  // - A note the book refuses: the data control has said why; the note
  //   stays in its box and nothing else changes.
  void BotLabelConta_Click();
  // Repaginate: Refresh of DataGeral. A rebuild that fails (book not open)
  // shows "Não foi possível repaginar o eBook: <engine's message>" (48)
  // titled "Repaginação invalida!"; a refused note was reported by the
  // data control itself.
  void BotRepaginar_Click();
  // Gives the keyboard focus to TextObs: a press of a mouse button anywhere
  // on the navigation bar, its arrows included.
  void DataGeral_MouseDown();
  // Pointing at or clicking the picture, or pointing at the page body,
  // does nothing (the status line keeps its text).
  void ImageFoto_Click() {}
  void ImageFoto_MouseMove() {}
  void RichTextBoxDocumento_MouseMove() {}

  // The navigation bar's caption: "<<", 34 blanks, "Navegação no eBook",
  // 29 blanks, ">>" (85 characters).
  static QString navigationCaption();
  static const QString kCountTitle;     // "Contagem invalida!"
  static const QString kCountTooLarge;  // the box for a count past 32,767; %1 = the count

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

 protected:
  // White within the stored size; beyond it (a maximised or enlarged
  // window) the window shows black. Resizing moves nothing.
  void paintEvent(QPaintEvent* event) override;

 private:
  void holdControls();
  Bookmarks* m_bookmarks = nullptr;
  SearchPanel* m_search = nullptr;
};

}  // namespace reader
