#include "screens/despedida.h"

#include <QCursor>

#include "runtime/art.h"
#include "runtime/events.h"
#include "runtime/forms.h"
#include "runtime/paths.h"
#include "screens/mod_shell.h"
#include "screens/path_list.h"

namespace screens {

const QString Despedida::kThanks = QStringLiteral(
    "Obrigado por ter lido o eBook \"Bodrana\".\n"
    "Visite o site da equipa Quorvel em https://quorvel.example/\n"
    "e acompanhe os nossos trabalhos mais recentes.");
const QString Despedida::kHint = QStringLiteral("Visite a equipa Quorvel");
const QString Despedida::kLoading = QStringLiteral("A carregar página...");
const QString Despedida::kPageName = QStringLiteral("redirecciona.htm");

QString Despedida::caption() {
  return QString(27, QLatin1Char(' ')) + QStringLiteral("eBook-Bodrana uma produção da equipa Quorvel");
}

Despedida::Despedida(const runtime::Services& services) : PictureForm(services, QStringLiteral("Despedida")) {
  setWindowTitle(caption());
  setBackColor(0x00000000);
  setFormGeometry(1965, 2475, 8400, 4485);
  setBorder(Border::SizableToolWindow);
  setPicture(runtime::art(QStringLiteral("despedida"), QSize(560, 300)));
  const QPixmap card = runtime::art(QStringLiteral("cartao"), QSize(32, 32));
  setWindowIcon(QIcon(card));

  Dir1 = new PathList(this, QStringLiteral("Dir1"), PathList::Kind::Folder);
  runtime::place(Dir1, 5295, 690, 2010, 255);
  File1 = new PathList(this, QStringLiteral("File1"), PathList::Kind::File);
  File1->setPattern(QStringLiteral("*.url"));
  runtime::place(File1, 5025, 120, 2385, 255);
  Drive1 = new PathList(this, QStringLiteral("Drive1"), PathList::Kind::Drive);
  runtime::place(Drive1, 5295, 375, 1995, 315);
  connect(Drive1, &PathList::Change, this, &Despedida::Drive1_Change);
  connect(Dir1, &PathList::Change, this, &Despedida::Dir1_Change);

  LabelSaida = new runtime::Label(this, QStringLiteral("LabelSaida"));
  LabelSaida->setAccessibleName(QStringLiteral("Sair do eBook"));
  runtime::place(LabelSaida, 7635, 3795, 750, 705);
  runtime::onClick(LabelSaida, [this] { LabelSaida_Click(); });

  Label3 = new runtime::Label(this, QStringLiteral("Label3"), kHint);
  Label3->setForeColor(0x00000000);
  Label3->setAlignment(0);
  runtime::place(Label3, 1845, 645, 2415, 285);
  Label3->hide();

  LogoLink = new runtime::ImageBox(this, QStringLiteral("LogoLink"));
  LogoLink->setAccessibleName(QStringLiteral("Equipa Quorvel"));
  LogoLink->setStretch(false);
  LogoLink->setPixmapPicture(runtime::art(QStringLiteral("logo"), QSize(82, 77)));
  LogoLink->setCursor(QCursor(card));
  runtime::place(LogoLink, 270, 120, 1230, 1155);
  runtime::onClick(LogoLink, [this] { LogoLink_Click(); });
  runtime::onMouseMove(LogoLink, [this] { LogoLink_MouseMove(); });

  Label1 = new runtime::Label(this, QStringLiteral("Label1"), kThanks);
  Label1->setAlignment(2);
  Label1->setBorder(true);
  Label1->setForeColor(0x00000040);
  runtime::place(Label1, 240, 1380, 4290, 645);

  runtime::onMouseMove(this, [this] { Form_MouseMove(); });
  runtime::onClick(this, [this] { Form_Click(); });
}

void Despedida::Form_MouseMove() { Label3->hide(); }

void Despedida::LogoLink_MouseMove() { Label3->show(); }

void Despedida::LogoLink_Click() {
  Label3->show();
  Label3->setCaption(kLoading);
  const QString path = runtime::joinPath(File1->path(), kPageName);
  CommonDialog1.Filter = QStringLiteral("Dia: *.htm");
  CommonDialog1.InitDir = File1->path();
  CommonDialog1.FileName = path;
  if (services().shell) ModShell::AbreDocumento(*services().shell, CommonDialog1.FileName);
}

void Despedida::LabelSaida_Click() {
  runtime::Forms* forms = services().forms;
  if (!forms) return;
  if (!forms->storePendingChanges()) return;
  forms->end();
}

void Despedida::Drive1_Change() { Dir1->setPath(PathList::folderOnDrive(Drive1->path())); }

void Despedida::Dir1_Change() { File1->setPath(Dir1->path()); }

}  // namespace screens
