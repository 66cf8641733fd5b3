/*
 * Builds the opening screen at fixed twip coordinates and hands over from it to the main window.
 * The constructor sets the frame, loads the picture and places four labels, then connects two of
 * them to their click handlers. Those handlers act through the forms service: one replaces this
 * form with the main window, the other ends the program.
 */
#include "reader/entry_screen.h"

#include <QPainter>

#include "book/error.h"
#include "runtime/art.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "runtime/forms.h"
#include "runtime/label.h"
#include "runtime/placement.h"
#include "runtime/services/fonts.h"
#include "runtime/units.h"

namespace reader {

const QString EntryScreen::kCaption = QStringLiteral("eBook - Obra:  Bodrana - Escritora Cotrena    ");

namespace {

runtime::Label* centredLabel(QWidget* parent, const QString& name, const QString& caption, quint32 color,
                             runtime::TwipsRect rect) {
  auto* label = new runtime::Label(parent, name, caption);
  label->setAlignment(2);
  label->setForeColor(color);
  runtime::place(label, rect);
  return label;
}

}  // namespace

EntryScreen::EntryScreen(const runtime::Services& services)
    : Form(services, QStringLiteral("PainelEntrada")) {
  setWindowTitle(kCaption);
  setBorder(Border::FixedToolWindow);
  setFormGeometry({2565, 1365, 6375, 7140});
  m_picture = runtime::art(QStringLiteral("entrada"), QSize(427, 478));

  Label4 = centredLabel(this, QStringLiteral("Label4"), QStringLiteral("Bodrana"), 0x00C0E0FF,
                        {2355, 3240, 1905, 435});
  Label4->setFont(runtime::formFont(QStringLiteral("VictorianD"), 15.75));
  Label2 = centredLabel(this, QStringLiteral("Label2"), QStringLiteral("Iniciar"), 0x00C0FFFF,
                        {4155, 2940, 795, 930});
  Label3 = centredLabel(this, QStringLiteral("Label3"), QStringLiteral("Sair"), 0x00C0FFFF,
                        {4815, 6105, 795, 840});
  Label1 = centredLabel(this, QStringLiteral("Label1"),
                        QStringLiteral("Produção Quorvel 1999-2001 - desenvolvido por Ilídio Marramaque"),
                        0x00C0FFFF, {360, 6840, 4695, 255});
  Label1->setFont(runtime::formFont(QStringLiteral("Small Fonts"), 6.75));
  Label2->setCursor(Qt::PointingHandCursor);
  Label3->setCursor(Qt::PointingHandCursor);

  runtime::onClick(Label2, [this] { Label2_Click(); });
  runtime::onClick(Label3, [this] { Label3_Click(); });
}

void EntryScreen::paintEvent(QPaintEvent* event) {
  // The base form paints first, so the picture lands on top of its background.
  Form::paintEvent(event);
  QPainter painter(this);
  painter.drawPixmap(0, 0, m_picture);
}

void EntryScreen::Label2_Click() {
  // Both services are copied into locals before the unload, so nothing after it has to read them
  // through this form.
  runtime::Forms* forms = services().forms;
  runtime::Dialogs* dialogs = services().dialogs;
  if (!forms) return;
  // Must come before the unload: with no form loaded the program would end. Being a local object,
  // the hold lasts until the handler returns, so the error box below still appears under it.
  runtime::Forms::EndHold hold(*forms);
  forms->unload(this);
  try {
    forms->show(QStringLiteral("eBView"));
  } catch (const book::Error& e) {
    if (dialogs)
      dialogs->msgBox(QStringLiteral("Não foi possível abrir o eBook: %1").arg(e.description()), 48,
                      QStringLiteral("eBook invalido!"));
  }
}

void EntryScreen::Label3_Click() {
  if (services().forms) services().forms->end();
}

}  // namespace reader
