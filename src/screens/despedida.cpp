/*
 * Shows the farewell picture with a link to the team's page and the label that ends the program.
 * Three hidden lists hold the folder of that page: a change of drive is handed to the folder list,
 * and a change of folder to the file list, whose path the logo click reads. A hint label follows
 * the mouse, shown over the logo and hidden over the form. The exit label first has pending
 * changes stored and ends the program only if that succeeds.
 */
#include "screens/despedida.h"

#include <QCursor>

#include "book/error.h"
#include "runtime/art.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "runtime/forms.h"
#include "runtime/placement.h"
#include "runtime/services/file_lists.h"
#include "runtime/services/paths.h"
#include "screens/mod_shell.h"

namespace screens {

const QString Despedida::kThanks = QStringLiteral(
    "Obrigado por ter lido o eBook \"Bodrana\".\n"
    "Visite a equipa Quorvel em quorvel.example\n"
    "e acompanhe os nossos trabalhos mais recentes.");
const QString Despedida::kHint = QStringLiteral("Visite a equipa Quorvel");
const QString Despedida::kLoading = QStringLiteral("A carregar página...");
const QString Despedida::kPageName = QStringLiteral("redirecciona.htm");
const QString Despedida::kListFailed = QStringLiteral("Não foi possível mudar de pasta.\n%1");

QString Despedida::caption() {
  // The 27 leading spaces push the text to the right in the title bar.
  return QString(27, QLatin1Char(' ')) + QStringLiteral("eBook-Bodrana uma produção da equipa Quorvel");
}

Despedida::Despedida(const runtime::Services& services) : PictureForm(services, QStringLiteral("Despedida")) {
  setWindowTitle(caption());
  setBackColor(0x00000000);
  setFormGeometry({1965, 2475, 8400, 4485});
  setBorder(Border::SizableToolWindow);
  setPicture(runtime::art(QStringLiteral("despedida"), QSize(560, 300)));
  // One 32 by 32 picture serves as the window's icon and as the pointer over the logo; QCursor
  // puts the hot spot at its centre unless told otherwise.
  const QPixmap card = runtime::art(QStringLiteral("cartao"), QSize(32, 32));
  setWindowIcon(QIcon(card));

  // The hidden lists start at the current folder and its drive.
  Dir1 = new runtime::DirList(this, QStringLiteral("Dir1"));
  Dir1->setAccessibleName(QStringLiteral("Pasta da página da equipa"));
  runtime::place(Dir1, {5295, 690, 2010, 255});
  Dir1->hide();
  File1 = new runtime::FileList(this, QStringLiteral("File1"));
  File1->setAccessibleName(QStringLiteral("Ficheiros da pasta"));
  // LogoLink_Click takes only the folder from this list and adds a fixed page name, so the pattern
  // has no bearing on which page opens.
  File1->setPattern(QStringLiteral("*.url"));
  runtime::place(File1, {5025, 120, 2385, 255});
  File1->hide();
  Drive1 = new runtime::DriveList(this, QStringLiteral("Drive1"));
  Drive1->setAccessibleName(QStringLiteral("Unidade da página da equipa"));
  runtime::place(Drive1, {5295, 375, 1995, 315});
  Drive1->hide();
  connect(Drive1, &runtime::DriveList::Change, this, &Despedida::Drive1_Change);
  connect(Dir1, &runtime::DirList::Change, this, &Despedida::Dir1_Change);

  // This label gets no caption: it is a click area in the lower right corner of the picture,
  // ending at 7635 + 750 = 8385 of the form's 8400 twips.
  LabelSaida = new runtime::Label(this, QStringLiteral("LabelSaida"));
  LabelSaida->setEmptyName(QStringLiteral("Sair do eBook"));
  runtime::place(LabelSaida, {7635, 3795, 750, 705});
  runtime::onClick(LabelSaida, [this] { LabelSaida_Click(); });

  Label3 = new runtime::Label(this, QStringLiteral("Label3"), kHint);
  Label3->setForeColor(0x00000000);
  Label3->setAlignment(0);
  runtime::place(Label3, {1845, 645, 2415, 285});
  Label3->hide();

  LogoLink = new runtime::ImageBox(this, QStringLiteral("LogoLink"));
  LogoLink->setAccessibleName(QStringLiteral("Equipa Quorvel"));
  LogoLink->setStretch(false);
  // The logo is requested at the size of its place, since it is not stretched: 1230 by 1155 twips
  // are 82 by 77 px.
  LogoLink->setPixmapPicture(runtime::art(QStringLiteral("logo"), QSize(82, 77)));
  LogoLink->setCursor(QCursor(card));
  runtime::place(LogoLink, {270, 120, 1230, 1155});
  runtime::onClick(LogoLink, [this] { LogoLink_Click(); });
  runtime::onMouseMove(LogoLink, [this] { LogoLink_MouseMove(); });

  Label1 = new runtime::Label(this, QStringLiteral("Label1"), kThanks);
  Label1->setAlignment(2);
  Label1->setBorder(true);
  // The lowest byte is red, so this is a dark red.
  Label1->setForeColor(0x00000040);
  runtime::place(Label1, {240, 1380, 4290, 645});

  runtime::onMouseMove(this, [this] { Form_MouseMove(); });
  runtime::onClick(this, [this] { Form_Click(); });
}

// The hint goes away when the mouse next moves over the form itself, not at the moment it leaves
// the logo.
void Despedida::Form_MouseMove() { Label3->hide(); }

void Despedida::LogoLink_MouseMove() { Label3->show(); }

void Despedida::LogoLink_Click() {
  Label3->show();
  Label3->setCaption(kLoading);
  // The path is built at each click, so it follows the folder File1 holds at that time.
  const QString path = runtime::joinPath(File1->Path(), kPageName);
  CommonDialog1.Filter = QStringLiteral("Dia: *.htm");
  CommonDialog1.InitDir = File1->Path();
  CommonDialog1.FileName = path;
  // Without a shell service the label still changes, but no page is opened.
  if (services().shell) ModShell::AbreDocumento(*services().shell, CommonDialog1.FileName);
}

void Despedida::LabelSaida_Click() {
  runtime::Forms* forms = services().forms;
  if (!forms) return;
  // Storing comes before ending, while the changes still exist; a false result leaves the program
  // running with this screen open.
  if (!forms->storePendingChanges()) return;
  forms->end();
}

void Despedida::Drive1_Change() {
  try {
    Dir1->setPath(Drive1->Drive());
  } catch (const book::Error& e) {
    if (services().dialogs) services().dialogs->msgBox(kListFailed.arg(e.description()), 48);
  }
}

void Despedida::Dir1_Change() {
  try {
    // This is the last link of the chain: it sets the folder in which the logo click looks for the
    // page.
    File1->setPath(Dir1->Path());
  } catch (const book::Error& e) {
    if (services().dialogs) services().dialogs->msgBox(kListFailed.arg(e.description()), 48);
  }
}

}  // namespace screens
