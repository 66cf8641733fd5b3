#pragma once

#include <QObject>

#include "reader/view_parts.h"

namespace runtime {
class DataControl;
class Label;
}  // namespace runtime

namespace reader {

class EbView;

// The bookmark commands at the main window's right edge: "Marca" marks the
// page on show, "Desmarca" unmarks it, "Ir Para" makes the first marked page
// the page on show. A mark is the field Marca of the page's own row ("S"
// marked, "N" unmarked), written straight into the book; nothing is kept in
// memory between clicks.
//
// The three labels are created inside the window's frame, "Ir Para" above
// "Desmarca" above "Marca" where their rectangles overlap.
class Bookmarks : public QObject {
  Q_OBJECT
 public:
  // Requires: view.frame() exists. Parented to the view.
  explicit Bookmarks(EbView& view);
  // Requires: parts.frame is set. parts.data may return nullptr (the
  // commands then fail through their own boxes).
  Bookmarks(const ViewParts& parts, QObject* parent);

  // Mark: Edit, Marca = "S", UpdateRecord (which also stores a typed note),
  // every step run; any failure shows "Posição incorrecta no eBook ." (48)
  // titled "Marcação invalida!". The page on show stays current.
  void LabelMarca_Click();
  // Unmark: as Mark with "N" and the title "Desmarcação invalida!".
  void LabelDesmarca_Click();
  // Jump: index Ponteiro, Seek "=" "S"; when nothing matches, MoveFirst and
  // the box "Não existem páginas marcadas!" (0) titled "Fim do livro
  // encontrado."; then, when a step failed, "Posição incorrecta no eBook ."
  // (48) titled "Pesquisa invalida!". Ponteiro stays the current index.
  void LabelGOMarca_Click();

  // Controls (objectName = member name), owned by the frame.
  runtime::Label* LabelMarca = nullptr;
  runtime::Label* LabelDesmarca = nullptr;
  runtime::Label* LabelGOMarca = nullptr;

 private:
  void setMark(const QString& flag, const QString& failureTitle);
  runtime::DataControl& data() const;

  ViewParts m_parts;
};

}  // namespace reader
