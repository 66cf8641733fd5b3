#include <gtest/gtest.h>

#include <QLabel>

#include "app_support.h"

namespace app_test {
namespace {

class StackingTest : public ProgramTest {};

// Every windowed control of the composed main window takes a press at its
// own centre: no label or image drawn on the frame covers it, whichever
// group placed it. Hidden groups are shown first, as edit mode and the
// search panel show them.
TEST_F(StackingTest, NoLabelOrImageCoversAWindowedControl) {
  PageRow page;
  page.NPag = 1;
  page.Capitulo = QStringLiteral("Capítulo I");
  book.addPage(page);
  openIn(book.dir());
  QWidget* frame = view->frame();
  for (QObject* child : frame->children()) {
    if (auto* w = qobject_cast<QWidget*>(child)) w->setVisible(w != nullptr);
  }
  int checked = 0;
  for (QObject* child : frame->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || qobject_cast<QLabel*>(control)) continue;
    SCOPED_TRACE(control->objectName().toStdString());
    QWidget* hit = frame->childAt(control->geometry().center());
    ASSERT_NE(hit, nullptr);
    QWidget* top = hit;
    while (top->parentWidget() != frame) top = top->parentWidget();
    // Where two windowed controls overlap, the one stored earlier is on top.
    if (top != control && !qobject_cast<QLabel*>(top)) continue;
    EXPECT_EQ(top, control) << "covered by " << top->objectName().toStdString();
    ++checked;
  }
  EXPECT_GT(checked, 10);
  // Inside the import panel its artwork lies under the lists and boxes.
  QWidget* panel = frame->findChild<QWidget*>(QStringLiteral("SSPanelListaImagens"));
  ASSERT_NE(panel, nullptr);
  for (const char* name : {"File1", "File2", "Dir1", "Dir2", "Text1", "Text2", "BotaoFechaListaImagens"}) {
    auto* control = panel->findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(control, nullptr) << name;
    QWidget* hit = panel->childAt(control->geometry().center());
    EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
        << name << " covered by " << (hit ? hit->objectName().toStdString() : "");
  }
  // The background picture lies under everything.
  EXPECT_EQ(qobject_cast<QWidget*>(frame->children().first()), view->ImageFundo);
}

}  // namespace
}  // namespace app_test
