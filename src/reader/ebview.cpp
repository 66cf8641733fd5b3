/*
 * Builds the reading window, ties its page controls to the columns of the page table, and handles
 * counting, refreshing, stacking and painting. The constructor creates the controls in an order
 * that also decides which lies over which, binds them to DataGeral, and connects the handlers once
 * everything exists. From then on DataGeral carries the data: moving it changes what the bound
 * controls show, and the handlers here act on its recordset or refresh it. restack() restores the
 * layers after controls have been added and ends in holdControls(), which makes the frame and the
 * window large enough for them.
 */
#include "reader/ebview.h"

#include <QLabel>
#include <QPainter>

#include <QPalette>
#include <QToolButton>

#include <limits>

#include "book/error.h"
#include "book/recordset.h"
#include "reader/bookmarks.h"
#include "reader/search_panel.h"
#include "runtime/art.h"
#include "runtime/data_control.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "runtime/image_box.h"
#include "runtime/label.h"
#include "runtime/placement.h"
#include "runtime/rich_text_box.h"
#include "runtime/services/fonts.h"
#include "runtime/text_area.h"
#include "runtime/text_box.h"
#include "runtime/units.h"

namespace reader {

const QString EbView::kCountTitle = QStringLiteral("Contagem invalida!");
// The 32767 in the text is the top of qint16, the limit BotLabelConta_Click() tests against; a
// wider counter would need both changed. The %1 takes the real count, such as 40000.
const QString EbView::kCountTooLarge =
    QStringLiteral("O eBook tem %1 páginas, mais do que as 32767 que o contador de páginas pode guardar.");

namespace {

constexpr quint32 kBlack = 0x00000000;
constexpr int kStoredWidth = 11925;  // the window's stored size, twips
constexpr int kStoredHeight = 8595;
// The frame is 60 twips taller than the window because it is placed 60 twips above the window's
// top: -60 + 8655 = 8595, exactly the window's bottom edge.
constexpr int kStoredFrameHeight = 8655;
constexpr quint32 kWhite = 0x00FFFFFF;

const QString kCredit =
    QStringLiteral("Desenvolvido por Ilídio Marramaque para a Produção Quorvel - 1999-2001");

// Page fields start locked and without a border, so reading can't alter a row by typing. Callers
// add what differs, such as a font, a length limit or the border of the two date boxes.
runtime::TextBox* pageBox(QWidget* frame, const QString& name, const QString& accessible, quint32 fore,
                          runtime::TwipsRect rect) {
  auto* box = new runtime::TextBox(frame, name);
  box->setAccessibleName(accessible);
  box->setAlignment(2);
  box->setColors(kBlack, fore);
  box->setBorder(false);
  box->setLocked(true);
  runtime::place(box, rect);
  return box;
}

runtime::Label* label(QWidget* frame, const QString& name, const QString& caption, quint32 fore,
                      int alignment, runtime::TwipsRect rect) {
  auto* l = new runtime::Label(frame, name, caption);
  l->setForeColor(fore);
  l->setAlignment(alignment);
  runtime::place(l, rect);
  return l;
}

// Makes an image that serves as a button, hence the hand cursor. The art is asked for at 20 by 20
// pixels, which is what the callers' 300 twips come to at 96 dots per inch (300 / 1440 * 96 = 20).
runtime::ImageBox* picture(QWidget* frame, const QString& name, const QString& artName,
                           const QString& accessible, runtime::TwipsRect rect) {
  auto* image = new runtime::ImageBox(frame, name);
  image->setPixmapPicture(runtime::art(artName, QSize(20, 20)));
  image->setAccessibleName(accessible);
  image->setCursor(Qt::PointingHandCursor);
  runtime::place(image, rect);
  return image;
}

}  // namespace

// The spaces belong to the caption: 34 before the words and 29 after them push the two arrow marks
// towards the ends of the bar. The accessible name is set separately, without marks or padding.
QString EbView::navigationCaption() {
  return QStringLiteral("<<") + QString(34, QLatin1Char(' ')) + QStringLiteral("Navegação no eBook") +
         QString(29, QLatin1Char(' ')) + QStringLiteral(">>");
}

// The order of the steps matters. The frame comes first as the parent of every control, the
// controls follow from top to bottom of the stack, and the data control must exist before anything
// is bound to it. SearchPanel and Bookmarks come last because they are given the whole view and
// need its frame.
EbView::EbView(const runtime::Services& services) : Form(services, QStringLiteral("eBView")) {
  setWindowTitle(QStringLiteral("eBook do Bodrana"));
  setBorder(Border::SizableToolWindow);
  setFormGeometry({45, 330, kStoredWidth, kStoredHeight});
  QPalette white = palette();
  white.setColor(QPalette::Window, runtime::bgr(kWhite));
  setPalette(white);
  setAutoFillBackground(true);

  // The frame that holds every control; it has no caption and no border.
  PainelEntrada = new QFrame(this);
  PainelEntrada->setObjectName(QStringLiteral("PainelEntrada"));
  PainelEntrada->setFrameShape(QFrame::NoFrame);
  PainelEntrada->setAccessibleName(QStringLiteral("Página do eBook"));
  runtime::place(PainelEntrada, {0, -60, kStoredWidth, kStoredFrameHeight});
  QWidget* f = PainelEntrada;

  // In stored order: each control lies under the ones placed before it.
  TextNomeDoc = pageBox(f, QStringLiteral("TextNomeDoc"), QStringLiteral("Capítulo"), 0x00C0E0FF,
                        {3120, 480, 4665, 465});
  TextNomeDoc->setFont(runtime::formFont(QStringLiteral("Times New Roman"), 12, true));
  TextTipoDoc = pageBox(f, QStringLiteral("TextTipoDoc"), QStringLiteral("Subcapítulo"), 0x00C0C0FF,
                        {3495, 1335, 4065, 330});
  TextTipoDoc->setFont(runtime::formFont(QStringLiteral("Verdana"), 9.75, true));
  TextTipoDoc->setMaxLength(2500);
  LabelNumDoc =
      label(f, QStringLiteral("LabelNumDoc"), QStringLiteral("Pag.:"), 0x00FFFFC0, 0, {8685, 750, 525, 255});
  LabelNumDoc->setFont(runtime::formFont(QStringLiteral("Arial"), 8.25));
  TextNumDoc = pageBox(f, QStringLiteral("TextNumDoc"), QStringLiteral("Número da página"), kWhite,
                       {9300, 750, 585, 255});
  TextNumDoc->setFont(runtime::formFont(QStringLiteral("MS Sans Serif"), 8.25, true));
  LabelTotalDoc =
      label(f, QStringLiteral("LabelTotalDoc"), QStringLiteral("/"), 0x00FFFFC0, 2, {9975, 750, 255, 255});
  LabelTotalDoc->setFont(runtime::formFont(QStringLiteral("Arial"), 9));
  LabelDispTotalDoc =
      label(f, QStringLiteral("LabelDispTotalDoc"), QString(), kWhite, 2, {10350, 735, 615, 255});
  // The caption is blank until the pages have been counted; this text tells so in its place.
  LabelDispTotalDoc->setEmptyName(QStringLiteral("Total de páginas por contar"));

  ImageFoto = new runtime::ImageBox(f, QStringLiteral("ImageFoto"));
  ImageFoto->setStretch(true);
  ImageFoto->setAccessibleName(QStringLiteral("Imagem da página"));
  runtime::place(ImageFoto, {1935, 2940, 3045, 3375});

  // The page body: read-only until the editor unlocks it; a thin border and
  // a scroll bar when the text is longer than the box; light text on the
  // black screen of the console artwork.
  RichTextBoxDocumento = new runtime::RichTextBox(f, QStringLiteral("RichTextBoxDocumento"));
  RichTextBoxDocumento->setAccessibleName(QStringLiteral("Texto da página"));
  RichTextBoxDocumento->setFrameShape(QFrame::Box);
  RichTextBoxDocumento->setLineWidth(1);
  RichTextBoxDocumento->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  RichTextBoxDocumento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  {
    QPalette p = RichTextBoxDocumento->palette();
    p.setColor(QPalette::Base, runtime::bgr(kBlack));
    p.setColor(QPalette::Text, runtime::bgr(0x00E0E0E0));
    p.setColor(QPalette::WindowText, runtime::bgr(0x00808080));
    RichTextBoxDocumento->setPalette(p);
  }
  RichTextBoxDocumento->setLocked(true);
  runtime::place(RichTextBoxDocumento, {5040, 2910, 5955, 3840});

  TextValorDoc = pageBox(f, QStringLiteral("TextValorDoc"), QStringLiteral("Valor da obra"), kWhite,
                         {1770, 6435, 3210, 315});

  TextDataEntrada = pageBox(f, QStringLiteral("TextDataEntrada"), QStringLiteral("Data inicial"), kWhite,
                            {6060, 2595, 1695, 285});
  TextDataEntrada->setBorder(true);
  TextDataEntrada->setMaxLength(2500);
  // Both date boxes are hidden yet stay bound below, so their columns still have a control on the
  // page.
  TextDataEntrada->hide();
  TextDataEntrega = pageBox(f, QStringLiteral("TextDataEntrega"), QStringLiteral("Data de modificação"),
                            kWhite, {9285, 2565, 1695, 285});
  TextDataEntrega->setBorder(true);
  TextDataEntrega->setMaxLength(2500);
  TextDataEntrega->hide();

  LabelObs =
      label(f, QStringLiteral("LabelObs"), QStringLiteral("Notas"), 0x0080C0FF, 2, {7350, 7260, 1710, 255});

  TextObs = new runtime::TextArea(f, QStringLiteral("TextObs"));
  TextObs->setAccessibleName(QStringLiteral("Notas"));
  TextObs->setBorder(false);
  TextObs->setColors(kBlack, 0x0080C0FF);
  TextObs->setFont(runtime::formFont(QStringLiteral("Arial"), 8.25));
  TextObs->setAlignment(2);
  TextObs->setMaxLength(2500);
  // This is the one text control left open for typing here: readers may write notes while the rest
  // of the page stays locked.
  TextObs->setLocked(false);
  runtime::place(TextObs, {5415, 7590, 5625, 690});

  DataGeral = new runtime::DataControl(this, f, QStringLiteral("DataGeral"), services.dialogs);
  DataGeral->setDatabaseName(QStringLiteral("eBook.bkd"));
  DataGeral->setRecordSource(QStringLiteral("Geral"));
  DataGeral->setCaption(navigationCaption());
  DataGeral->setAccessibleName(QStringLiteral("Navegação no eBook"));
  DataGeral->setColors(kBlack, kWhite);
  runtime::place(DataGeral, {5010, 6825, 6000, 300});

  BotRepaginar = picture(f, QStringLiteral("BotRepaginar"), QStringLiteral("repaginar"),
                         QStringLiteral("Repaginar"), {11415, 3570, 300, 300});
  BotLabelConta = picture(f, QStringLiteral("BotLabelConta"), QStringLiteral("conta"),
                          QStringLiteral("Total de páginas"), {795, 600, 300, 300});

  LabelAutor = label(f, QStringLiteral("LabelAutor"), kCredit, 0x00C0FFFF, 2, {5340, 8370, 5790, 255});
  LabelAutor->setFont(runtime::formFont(QStringLiteral("Arial"), 8.25));

  // The status line: opaque, white on black, wrapping inside its rectangle.
  LabelInfo = new runtime::Label(f, QStringLiteral("LabelInfo"));
  LabelInfo->setEmptyName(QStringLiteral("Linha de informação"));
  LabelInfo->setBackColor(kBlack);
  LabelInfo->setForeColor(kWhite);
  LabelInfo->setAlignment(2);
  LabelInfo->setFont(runtime::formFont(QStringLiteral("Arial"), 8.25));
  LabelInfo->setWordWrap(true);
  LabelInfo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  runtime::place(LabelInfo, {7770, 1530, 3690, 675});

  // The design texts; the first page replaces them as the window loads.
  TextNomeDoc->showValue(QStringLiteral("Bodrana"));
  TextTipoDoc->showValue(QStringLiteral("O Livro"));
  TextObs->showValue(QStringLiteral("Teste\r\n"));

  // The second argument is the column name in the page table and often differs from the control's
  // name: TextNumDoc shows NPag, and TextDataEntrega shows DataModifica. A column renamed in the
  // book must be changed here too.
  DataGeral->bind(TextNomeDoc, QStringLiteral("Capitulo"));
  DataGeral->bind(TextTipoDoc, QStringLiteral("SubCapitulo"));
  DataGeral->bind(TextNumDoc, QStringLiteral("NPag"));
  DataGeral->bind(ImageFoto, QStringLiteral("Imagem"));
  DataGeral->bind(RichTextBoxDocumento, QStringLiteral("Pagina"));
  DataGeral->bind(TextValorDoc, QStringLiteral("ValorObra"));
  DataGeral->bind(TextDataEntrada, QStringLiteral("DataEntrada"));
  DataGeral->bind(TextDataEntrega, QStringLiteral("DataModifica"));
  DataGeral->bind(TextObs, QStringLiteral("NotasAutor"));

  // The background artwork, stored last: under every other control.
  ImageFundo = new runtime::ImageBox(f, QStringLiteral("ImageFundo"));
  ImageFundo->setAccessibleName(QStringLiteral("Consola do eBook"));
  ImageFundo->setStretch(true);
  ImageFundo->setFrameShape(QFrame::Box);
  ImageFundo->setLineWidth(1);
  ImageFundo->setPixmapPicture(runtime::art(QStringLiteral("fundo"), QSize(640, 480)));
  runtime::place(ImageFundo, {30, 60, 11955, 8655});

  runtime::onClick(BotLabelConta, [this] { BotLabelConta_Click(); });
  runtime::onClick(BotRepaginar, [this] { BotRepaginar_Click(); });
  connect(DataGeral, &runtime::DataControl::MouseDown, this, [this] { DataGeral_MouseDown(); });
  // The arrows are part of the navigation bar: a press on one of them puts
  // the focus in the notes box too, before the arrow moves the page.
  for (QToolButton* arrow : {DataGeral->firstButton(), DataGeral->previousButton(), DataGeral->nextButton(),
                             DataGeral->lastButton()})
    runtime::onMouseDown(arrow, [this] { DataGeral_MouseDown(); });
  runtime::onClick(ImageFoto, [this] { ImageFoto_Click(); });
  runtime::onMouseMove(ImageFoto, [this] { ImageFoto_MouseMove(); });
  runtime::onMouseMove(RichTextBoxDocumento, [this] { RichTextBoxDocumento_MouseMove(); });

  // The groups of the reading side that have classes of their own.
  m_search = new SearchPanel(*this);
  // The bookmark labels are placed after ImageFundo and so start beneath the artwork; restack()
  // lowers the artwork under them.
  m_bookmarks = new Bookmarks(*this);
}

EbView::~EbView() = default;

void EbView::restack() {
  // Labels and images are drawn on the frame itself, so every windowed
  // control (text boxes, buttons, panels, lists, the navigation bar) lies
  // over them, as on any form; within each of the two layers the stored
  // order holds. children() runs from the bottom of the stack to the top, so
  // raising in that order keeps each layer's order.
  QList<QWidget*> drawn, windowed;
  // The children are sorted into two lists before anything is raised, because raise() reorders the
  // very list this loop walks. With label A, box B and label C from bottom to top, the lists are
  // A, C and B, and raising them in turn gives A, C, B: both labels are under the box and A is
  // still under C.
  for (QObject* child : PainelEntrada->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    // A QObject child need not be a widget; those that aren't have no place in the stack.
    if (!control) continue;
    (qobject_cast<QLabel*>(control) ? drawn : windowed).append(control);
  }
  for (QWidget* control : drawn) control->raise();
  for (QWidget* control : windowed) control->raise();
  // The artwork is one of the drawn controls just raised, so it has to be sent to the bottom
  // again.
  ImageFundo->lower();
  // The panels are looked up by name, so one that hasn't been created is simply passed over. They
  // go last to cover the page controls, and the import panel ends above the search panel when both
  // are there.
  for (const char* name : {"SSPanelPesquisa", "SSPanelListaImagens"}) {
    if (auto* panel = PainelEntrada->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
      panel->raise();
  }
  holdControls();
}

// Grows the frame to the union of its stored rectangle and all its children, hidden ones included,
// then the window to hold the frame. The artwork alone makes this necessary: it ends at 30 + 11955
// = 11985 twips across and 60 + 8655 = 8715 down, 60 past the stored frame each way. Neither ends
// up smaller than its stored size.
void EbView::holdControls() {
  QRect all = runtime::px({0, 0, kStoredWidth, kStoredFrameHeight});
  for (QObject* child : PainelEntrada->children())
    if (auto* control = qobject_cast<QWidget*>(child)) all |= control->geometry();
  // QRect::right() and bottom() name the last pixel inside the rectangle, so a size measured from
  // 0 needs one more.
  PainelEntrada->resize(all.right() + 1, all.bottom() + 1);
  // The frame's geometry is read after its resize and in window coordinates, so its offset above
  // the window's top is already counted in bottom().
  const QRect frame = PainelEntrada->geometry();
  const QSize stored = runtime::px({0, 0, kStoredWidth, kStoredHeight}).size();
  resize(qMax(stored.width(), frame.right() + 1), qMax(stored.height(), frame.bottom() + 1));
}

// The base class paints first, since the black has to go over its background.
void EbView::paintEvent(QPaintEvent* event) {
  Form::paintEvent(event);
  QPainter painter(this);
  // Black wherever the console artwork does not reach.
  const QRect console = ImageFundo->geometry().translated(PainelEntrada->pos());
  // The spared rectangle runs from the window's corner to the artwork's bottom right. Black
  // therefore falls only to the right of it and below it, the areas that appear when the window is
  // enlarged.
  const QRect stored(QPoint(0, 0), console.bottomRight());
  painter.setClipRegion(QRegion(rect()) - QRegion(stored));
  painter.fillRect(rect(), runtime::bgr(kBlack));
}

void EbView::Form_Load() {}

void EbView::Form_Unload(int& cancel) {
  // The handler may set cancel to keep the window open; with no handler set, cancel stays as the
  // caller passed it.
  if (unloadHandler) unloadHandler(cancel);
}

// Counts the pages by going to the last row, shows the total, then refreshes the data control. A
// failed count returns early and leaves both the old total and the label as they were.
void EbView::BotLabelConta_Click() {
  int count = 0;
  try {
    book::Recordset& pages = DataGeral->Recordset();
    // This first count only tells whether there is a row to move to. The one that is used is read
    // again after moveLast(), when the end of the table has been reached.
    count = pages.recordCount();
    // MoveLast fails on an empty table: the count is then 0 and the table
    // shows no page, which the Refresh below confirms.
    if (count > 0) pages.moveLast();
    count = pages.recordCount();
  } catch (const book::Error& e) {
    // A change still pending means the move was held up by a write that failed; a second box would
    // only repeat that.
    if (DataGeral->hasPendingChange()) return;  // the data control said why
    services().dialogs->msgBox(
        QStringLiteral("Não foi possível contar as páginas do eBook: %1").arg(e.description()), 48,
        kCountTitle);
    return;
  }
  // The test must come before the cast: 32767 still fits, while 40000 would turn into -25536 in 16
  // bits and be shown as the total.
  if (count > std::numeric_limits<qint16>::max()) {
    services().dialogs->msgBox(kCountTooLarge.arg(count), 48, kCountTitle);
  } else {
    TotalPaginas = static_cast<qint16>(count);
    LabelDispTotalDoc->setCaption(QString::number(TotalPaginas));
  }
  // Also reached after the too-large box and for an empty table. In the first case moveLast() has
  // already moved the recordset, whatever became of the total.
  try {
    DataGeral->Refresh();
  } catch (const book::Error& e) {
    services().dialogs->msgBox(QStringLiteral("Não foi possível repaginar o eBook: %1").arg(e.description()),
                               48, QStringLiteral("Repaginação invalida!"));
  }
}

// Refreshes without counting, so the total on show keeps its last value.
void EbView::BotRepaginar_Click() {
  try {
    DataGeral->Refresh();
  } catch (const book::Error& e) {
    if (DataGeral->hasPendingChange()) return;  // the data control said why
    services().dialogs->msgBox(QStringLiteral("Não foi possível repaginar o eBook: %1").arg(e.description()),
                               48, QStringLiteral("Repaginação invalida!"));
  }
}

// Moving the focus to the notes takes it from whichever page box had it before the navigation bar
// acts on the press.
void EbView::DataGeral_MouseDown() { TextObs->setFocus(); }

}  // namespace reader
