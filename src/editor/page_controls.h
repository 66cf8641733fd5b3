#pragma once

#include <QtGlobal>

class QWidget;

namespace runtime {
class DataControl;
class Form;
class ImageBox;
class Label;
class RichTextBox;
class TextArea;
class TextBox;
}  // namespace runtime

namespace editor {

// What the page editor needs of the main window: the window (its services
// and its keyboard shortcut), the frame its controls are placed in, the page
// table's data control, the bound page boxes, the count label and the two
// window variables. None is owned; all must outlive the editor (they do: the
// editor is a child of the window).
struct PageControls {
  runtime::Form* window;
  QWidget* frame;
  runtime::DataControl* DataGeral;
  runtime::TextBox *TextNumDoc, *TextValorDoc, *TextNomeDoc, *TextTipoDoc, *TextDataEntrada, *TextDataEntrega;
  runtime::TextArea* TextObs;
  runtime::RichTextBox* RichTextBoxDocumento;
  runtime::ImageBox* ImageFoto;
  runtime::Label* LabelDispTotalDoc;
  qint16* TotalPaginas;
  qint16* NovaPagina;
};

}  // namespace editor
