/*
 * Lets the user pick a file from one of two sets of drive, folder and file lists and loads it into
 * a control of the page editor. A choice runs down its set in steps: the drive handler sets the
 * folder list's path, the folder handler sets the file list's path and the text box, and a file
 * click asks pageIsCurrent() before it loads. Both sets share driveChange() and dirChange() and
 * differ only in the controls passed in. The code writes nothing to the book itself; it only fills
 * the controls named in the PageControls copy taken at construction.
 */
#include "editor/import_panel.h"

#include "book/error.h"
#include "book/recordset.h"
#include "runtime/art.h"
#include "runtime/data_control.h"
#include "runtime/dialogs.h"
#include "runtime/error_trap.h"
#include "runtime/form.h"
#include "runtime/picture.h"
#include "runtime/placement.h"
#include "runtime/rich_text_box.h"
#include "runtime/services/file_lists.h"
#include "runtime/services/fonts.h"
#include "runtime/services/paths.h"
#include "runtime/units.h"

namespace editor {

const QString ImportPanel::kNoPagePrompt = QStringLiteral(
    "Não há nenhuma página corrente para receber o ficheiro. Volte a uma página do eBook e escolha o "
    "ficheiro "
    "de novo.");

namespace {

constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kWhite = 0x00FFFFFF;

// One template serves the drive, folder and file lists because they share the same constructor and
// setters. It returns the concrete type, so that the caller can still reach setPattern() on a file
// list.
template <class List>
List* list(QWidget* panel, const QString& name, const QString& accessible, runtime::TwipsRect rect) {
  auto* l = new List(panel, name);
  l->setAccessibleName(accessible);
  l->setColors(kBlack, kWhite);
  runtime::place(l, rect);
  return l;
}

runtime::TextBox* patternBox(QWidget* panel, const QString& name, const QString& accessible,
                             const QString& text, bool border, runtime::TwipsRect rect) {
  auto* box = new runtime::TextBox(panel, name);
  box->setAccessibleName(accessible);
  box->setColors(kBlack, kWhite);
  box->setBorder(border);
  box->setAlignment(2);
  box->showValue(text);
  runtime::place(box, rect);
  return box;
}

}  // namespace

// The signals are connected at the very end, once every control exists and has its pattern. A
// handler reads two or three of the member pointers at once, so a Change arriving halfway through
// the building would meet one that is still null.
ImportPanel::ImportPanel(const PageControls& page, QObject* parent) : QObject(parent), m_page(page) {
  // EbView::restack() finds this panel by its object name among the direct children of the frame.
  // Another name or another parent would lose it the final raise above the other controls.
  SSPanelListaImagens =
      new runtime::Panel3D(page.frame, QStringLiteral("SSPanelListaImagens"), QStringLiteral(" "));
  SSPanelListaImagens->setAccessibleName(QStringLiteral("Importação de ficheiros"));
  SSPanelListaImagens->setColors(0x00C0C0C0, 0x00000000);
  SSPanelListaImagens->setFont(runtime::formFont(QStringLiteral("MS Sans Serif"), 8.25));
  runtime::place(SSPanelListaImagens, {60, 105, 2355, 4035});
  // The panel lies over the page controls it covers.
  SSPanelListaImagens->raise();
  SSPanelListaImagens->hide();

  QWidget* panel = SSPanelListaImagens;
  Drive1 = list<runtime::DriveList>(panel, QStringLiteral("Drive1"), QStringLiteral("Unidade dos textos"),
                                    {120, 135, 2115, 315});
  Dir1 = list<runtime::DirList>(panel, QStringLiteral("Dir1"), QStringLiteral("Pasta dos textos"),
                                {105, 495, 2130, 480});
  File1 = list<runtime::FileList>(panel, QStringLiteral("File1"), QStringLiteral("Ficheiros de texto"),
                                  {105, 990, 2115, 810});
  File1->setPattern(QStringLiteral("*.rtf;*.txt"));
  // The pattern shown here is only a starting text: the filtering is done by setPattern() on the
  // list. The first folder change replaces "*.Rtf; *.Txt" with the path of the folder.
  Text1 = patternBox(panel, QStringLiteral("Text1"), QStringLiteral("Pasta dos textos escolhida"),
                     QStringLiteral("*.Rtf; *.Txt"), false, {105, 1800, 2100, 225});
  Drive2 = list<runtime::DriveList>(panel, QStringLiteral("Drive2"), QStringLiteral("Unidade das imagens"),
                                    {105, 2025, 2160, 315});
  Dir2 = list<runtime::DirList>(panel, QStringLiteral("Dir2"), QStringLiteral("Pasta das imagens"),
                                {75, 2325, 2175, 480});
  File2 = list<runtime::FileList>(panel, QStringLiteral("File2"), QStringLiteral("Ficheiros de imagem"),
                                  {90, 2835, 2145, 840});
  File2->setPattern(QStringLiteral("*.bmp"));
  Text2 = patternBox(panel, QStringLiteral("Text2"), QStringLiteral("Pasta das imagens escolhida"),
                     QStringLiteral("*.bmp"), true, {90, 3705, 1530, 285});

  BotaoFechaListaImagens =
      new runtime::Command3D(panel, QStringLiteral("BotaoFechaListaImagens"), QStringLiteral("Fecha"));
  BotaoFechaListaImagens->setText(QStringLiteral(" "));
  BotaoFechaListaImagens->setFont(runtime::formFont(QStringLiteral("MS Sans Serif"), 8.25));
  BotaoFechaListaImagens->setFace(runtime::art(QStringLiteral("fecha"), QSize(32, 15)));
  runtime::place(BotaoFechaListaImagens, {1725, 3690, 555, 285});

  // Placed last: it lies under the lists, the boxes and the close command.
  ImageCaixa2 = new runtime::ImageBox(panel, QStringLiteral("ImageCaixa2"));
  ImageCaixa2->setAccessibleName(QStringLiteral("Moldura da importação"));
  ImageCaixa2->setStretch(true);
  ImageCaixa2->setPixmapPicture(runtime::art(QStringLiteral("caixa"), QSize(88, 172)));
  runtime::place(ImageCaixa2, {0, -15, 2340, 4035});

  connect(BotaoFechaListaImagens, &QToolButton::clicked, this, [this] { BotaoFechaListaImagens_Click(); });
  connect(Drive1, &runtime::DriveList::Change, this, [this] { Drive1_Change(); });
  connect(Drive2, &runtime::DriveList::Change, this, [this] { Drive2_Change(); });
  connect(Dir1, &runtime::DirList::Change, this, [this] { Dir1_Change(); });
  connect(Dir2, &runtime::DirList::Change, this, [this] { Dir2_Change(); });
  connect(File1, &runtime::FileList::Click, this, [this] { File1_Click(); });
  connect(File2, &runtime::FileList::Click, this, [this] { File2_Click(); });
}

void ImportPanel::BotaoFechaListaImagens_Click() { SSPanelListaImagens->setVisible(false); }

// Sets only the folder list; the file list and the text box follow through that list's own Change
// signal. The error is caught here because this runs as a Qt slot, and an exception must not
// travel back through the signal that called it.
void ImportPanel::driveChange(runtime::DriveList* drive, runtime::DirList* dir) {
  try {
    dir->setPath(drive->Drive());
  } catch (const book::Error& e) {
    m_page.window->services().dialogs->msgBox(
        QStringLiteral("Não foi possível abrir a unidade %1: %2").arg(drive->Drive(), e.description()), 48,
        QStringLiteral("Unidade invalida!"));
  }
}

// The box takes its text from the file list, not from the folder list, so it shows the path the
// offered files really come from. The file list must therefore be set first.
void ImportPanel::dirChange(runtime::DirList* dir, runtime::FileList* file, runtime::TextBox* text) {
  file->setPath(dir->Path());
  text->setText(file->Path());
}

void ImportPanel::Drive1_Change() { driveChange(Drive1, Dir1); }
void ImportPanel::Drive2_Change() { driveChange(Drive2, Dir2); }
void ImportPanel::Dir1_Change() { dirChange(Dir1, File1, Text1); }
void ImportPanel::Dir2_Change() { dirChange(Dir2, File2, Text2); }

// A page being added counts as current although it may have no row yet, since the import can be
// stored with it. A recordset that can't be reached throws and leaves the flag false, so "no book"
// and "no row" both end in the one box below the try block. Callers need only return on false, as
// the user has been told already.
bool ImportPanel::pageIsCurrent() const {
  bool current = false;
  try {
    const book::Recordset& r = m_page.DataGeral->Recordset();
    current = r.hasCurrent() || r.editMode() == book::Recordset::EditMode::AddNew;
  } catch (const book::Error&) {
  }
  if (!current)
    m_page.window->services().dialogs->msgBox(kNoPagePrompt, 48, QStringLiteral("Importação invalida!"));
  return current;
}

void ImportPanel::File1_Click() {
  if (!pageIsCurrent()) return;
  const QString fullName = runtime::joinPath(File1->Path(), File1->FileName());
  // Filter and InitDir take no part in the load; only FileName is read back below. Which files can
  // be clicked is decided by File1's pattern.
  CommonDialog1.Filter = QStringLiteral("Documentos: *.rtf|*.doc|*.wri|*.txt");
  CommonDialog1.InitDir = File1->Path();
  CommonDialog1.FileName = fullName;
  try {
    m_page.RichTextBoxDocumento->LoadFile(CommonDialog1.FileName);
  } catch (const book::Error& e) {
    m_page.window->services().dialogs->msgBox(
        QStringLiteral("Não foi possível ler o ficheiro %1: %2").arg(CommonDialog1.FileName, e.description()),
        48, QStringLiteral("Importação invalida!"));
  }
}

void ImportPanel::File2_Click() {
  if (!pageIsCurrent()) return;
  const QString fullName = runtime::joinPath(File2->Path(), File2->FileName());
  runtime::ErrorTrap trap;
  // Reading the file and handing it over form a single step: when loadPicture() throws,
  // setPicture() is not reached and the page keeps its picture. The failure waits in the trap
  // until pending() is asked after the step.
  trap.step([&] {
    const runtime::LoadedPicture picture = runtime::loadPicture(fullName);
    m_page.ImageFoto->setPicture(picture.bytes, picture.image);
  });
  if (trap.pending())
    m_page.window->services().dialogs->msgBox(QStringLiteral("Não encontra o Ficheiro *.BMP"), 0, QString());
}

}  // namespace editor
