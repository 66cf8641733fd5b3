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

// The main window's two page counters, TotalPaginas (the page count) and
// NovaPagina (the number given to the page being created), read and written
// through the window that holds them. Both are 16-bit signed, as the window
// keeps them.
class PageCounters {
 public:
  virtual ~PageCounters() = default;
  virtual qint16 totalPaginas() const = 0;
  virtual void setTotalPaginas(qint16 count) = 0;
  virtual qint16 novaPagina() const = 0;
  virtual void setNovaPagina(qint16 number) = 0;
};

// What the page editor needs of the main window, each by its name: the
// window (its services and its keyboard shortcut) with its page counters,
// the frame the editor's controls are placed in, the page table's data
// control, the bound page boxes and the count label. Fill it by name:
//   PageControls{.window = w, .counters = c, .frame = f, .DataGeral = d, ...}
// None is owned; all must outlive the editor (they do: the editor is a child
// of the window, and the counters belong to it).
struct PageControls {
  runtime::Form* window = nullptr;
  PageCounters* counters = nullptr;
  QWidget* frame = nullptr;
  runtime::DataControl* DataGeral = nullptr;
  runtime::TextBox* TextNumDoc = nullptr;
  runtime::TextBox* TextValorDoc = nullptr;
  runtime::TextBox* TextNomeDoc = nullptr;
  runtime::TextBox* TextTipoDoc = nullptr;
  runtime::TextBox* TextDataEntrada = nullptr;
  runtime::TextBox* TextDataEntrega = nullptr;
  runtime::TextArea* TextObs = nullptr;
  runtime::RichTextBox* RichTextBoxDocumento = nullptr;
  runtime::ImageBox* ImageFoto = nullptr;
  runtime::Label* LabelDispTotalDoc = nullptr;
};

}  // namespace editor
