/*
 * Sets up the window and fixture that the editor tests share. HostView builds the page controls by
 * hand, binds them to the fields of the Geral table and creates the Editor on top of them;
 * EditorTest supplies a temporary book, scripted dialogs and a fixed clock. SetUp() only registers
 * the window, so a test can add pages or remove the book before open() creates it; view, ed and
 * rs() are usable only after that. TearDown() closes the window while the services it points to
 * still exist.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "book/recordset.h"
#include "editor/editor.h"
#include "editor/import_panel.h"
#include "runtime/data_control.h"
#include "runtime/form.h"
#include "runtime/forms.h"
#include "runtime/image_box.h"
#include "runtime/label.h"
#include "runtime/placement.h"
#include "runtime/rich_text_box.h"
#include "runtime/services/clock.h"
#include "runtime/text_area.h"
#include "runtime/text_box.h"
#include "runtime/units.h"
#include "support/printers.h"
#include "support/scripted_dialogs.h"
#include "support/temp_book.h"

namespace editor_test {

// A clock that stands still.
class FixedClock : public runtime::Clock {
 public:
  QDate date() const override { return QDate(2024, 3, 9); }
  QTime time() const override { return QTime(14, 5, 7); }
};

// A main window holding the page controls bound to the page table, as the
// reader's window does, with the editor built on it.
class HostView : public runtime::Form {
 public:
  // The order matters: PageControls takes the control pointers as they are at that moment, so the
  // Editor is created last, after the controls and their bindings.
  explicit HostView(const runtime::Services& s) : Form(s, QStringLiteral("eBView")) {
    setFormGeometry({45, 330, 11925, 8595});
    PainelEntrada = new QFrame(this);
    PainelEntrada->setObjectName(QStringLiteral("PainelEntrada"));
    runtime::place(PainelEntrada, {0, -60, 11925, 8655});
    QWidget* f = PainelEntrada;
    // Text boxes start locked, the state in which a page is read; TextObs below is built apart and
    // not locked, so notes accept typing at load.
    auto box = [f](const QString& name, runtime::TwipsRect r) {
      auto* b = new runtime::TextBox(f, name);
      b->setLocked(true);
      runtime::place(b, r);
      return b;
    };
    TextNomeDoc = box("TextNomeDoc", {3120, 480, 4665, 465});
    TextTipoDoc = box("TextTipoDoc", {3495, 1335, 4065, 330});
    TextNumDoc = box("TextNumDoc", {9300, 750, 585, 255});
    LabelDispTotalDoc = new runtime::Label(f, "LabelDispTotalDoc");
    runtime::place(LabelDispTotalDoc, {10350, 735, 615, 255});
    ImageFoto = new runtime::ImageBox(f, "ImageFoto");
    ImageFoto->setStretch(true);
    runtime::place(ImageFoto, {1935, 2940, 3045, 3375});
    RichTextBoxDocumento = new runtime::RichTextBox(f, "RichTextBoxDocumento");
    runtime::place(RichTextBoxDocumento, {5040, 2910, 5955, 3840});
    TextValorDoc = box("TextValorDoc", {1770, 6435, 3210, 315});
    TextDataEntrada = box("TextDataEntrada", {6060, 2595, 1695, 285});
    TextDataEntrada->hide();
    TextDataEntrega = box("TextDataEntrega", {9285, 2565, 1695, 285});
    TextDataEntrega->hide();
    TextObs = new runtime::TextArea(f, "TextObs");
    TextObs->setMaxLength(2500);
    runtime::place(TextObs, {5415, 7590, 5625, 690});
    DataGeral = new runtime::DataControl(this, f, "DataGeral", s.dialogs);
    DataGeral->setRecordSource("Geral");
    runtime::place(DataGeral, {5010, 6825, 6000, 300});
    DataGeral->bind(TextNomeDoc, "Capitulo");
    DataGeral->bind(TextTipoDoc, "SubCapitulo");
    DataGeral->bind(TextNumDoc, "NPag");
    DataGeral->bind(ImageFoto, "Imagem");
    DataGeral->bind(RichTextBoxDocumento, "Pagina");
    DataGeral->bind(TextValorDoc, "ValorObra");
    DataGeral->bind(TextDataEntrada, "DataEntrada");
    DataGeral->bind(TextDataEntrega, "DataModifica");
    DataGeral->bind(TextObs, "NotasAutor");

    // Designated initializers have to follow the order in which PageControls declares its fields.
    // counters is a member, already constructed when this body runs, so its address can be taken.
    ed = new editor::Editor(editor::PageControls{.window = this,
                                                 .counters = &counters,
                                                 .frame = PainelEntrada,
                                                 .DataGeral = DataGeral,
                                                 .TextNumDoc = TextNumDoc,
                                                 .TextValorDoc = TextValorDoc,
                                                 .TextNomeDoc = TextNomeDoc,
                                                 .TextTipoDoc = TextTipoDoc,
                                                 .TextDataEntrada = TextDataEntrada,
                                                 .TextDataEntrega = TextDataEntrega,
                                                 .TextObs = TextObs,
                                                 .RichTextBoxDocumento = RichTextBoxDocumento,
                                                 .ImageFoto = ImageFoto,
                                                 .LabelDispTotalDoc = LabelDispTotalDoc});
  }

  // Tests set and read these fields directly; counters reaches the same ones and keeps no copy, so
  // both views agree at any moment.
  qint16 TotalPaginas = 0;
  qint16 NovaPagina = 0;
  // The two counters as the editor reaches them, through this window.
  struct Counters : editor::PageCounters {
    // The window is still under construction at this point, so its address is only stored here and
    // first used when a counter is read or set.
    explicit Counters(HostView* v) : view(v) {}
    qint16 totalPaginas() const override { return view->TotalPaginas; }
    void setTotalPaginas(qint16 count) override { view->TotalPaginas = count; }
    qint16 novaPagina() const override { return view->NovaPagina; }
    void setNovaPagina(qint16 number) override { view->NovaPagina = number; }
    HostView* view;
  } counters{this};
  QFrame* PainelEntrada;
  runtime::TextBox *TextNomeDoc, *TextTipoDoc, *TextNumDoc, *TextValorDoc, *TextDataEntrada, *TextDataEntrega;
  runtime::Label* LabelDispTotalDoc;
  runtime::ImageBox* ImageFoto;
  runtime::RichTextBox* RichTextBoxDocumento;
  runtime::TextArea* TextObs;
  runtime::DataControl* DataGeral;
  editor::Editor* ed;
};

// A book in a temporary folder made current, and the host window on it.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = QDir::currentPath();
    QDir::setCurrent(book.dir());
    runtime::Services s;
    s.dialogs = &dialogs;
    s.clock = &clock;
    forms = std::make_unique<runtime::Forms>(s);
    // The factory runs when open() asks for the window by this name, and its result is what open()
    // casts to HostView.
    forms->registerForm("eBView", [](const runtime::Services& s) { return new HostView(s); });
  }
  void TearDown() override {
    if (forms && forms->isLoaded("eBView")) forms->end();
    forms.reset();
    // Objects deleted through deleteLater() wait for an event loop, and none runs here. Flushing
    // them now destroys them while the book, the dialogs and the clock are still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The temporary folder stops being current before book is destroyed; some platforms cannot
    // delete the current folder.
    QDir::setCurrent(m_previous);
  }

  // Pages numbered 1..n with chapter "Capítulo k".
  void addPages(int n) {
    // k % 9 + 1 keeps the day to one digit after the literal 0: k = 8 gives 09, and k = 9 starts
    // over at 01. Each call numbers from 1 again, so a second call would repeat page numbers.
    for (int k = 1; k <= n; ++k)
      ids << book.addPage({.NPag = k,
                           .Capitulo = QString("Capítulo %1").arg(k),
                           .DataEntrada = QString("2020-01-0%1").arg(k % 9 + 1),
                           .DataModifica = QString("2021-02-03")});
  }
  HostView* open() {
    view = static_cast<HostView*>(forms->show("eBView"));
    ed = view->ed;
    return view;
  }
  book::Recordset& rs() { return view->DataGeral->Recordset(); }
  // A click on a command the user can see.
  static void press(QAbstractButton* b) {
    // ASSERT leaves only this helper: a hidden command is recorded as a failure and not clicked,
    // but the calling test runs on.
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString() << " is hidden";
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Edit mode entered as the user enters it: the chord shows cmdAdd (tested
  // on its own), then a click on it.
  void enterEditMode() {
    ed->cmdAdd->show();
    press(ed->cmdAdd);
  }

  QString m_previous;
  TempBook book;
  QList<qint64> ids;
  testing_support::ScriptedDialogs dialogs;
  FixedClock clock;
  std::unique_ptr<runtime::Forms> forms;
  HostView* view = nullptr;
  editor::Editor* ed = nullptr;
};

// The text form of FixedClock::time(); the two have to change together.
inline const QString kStampTime = QStringLiteral("14:05:07");

}  // namespace editor_test
