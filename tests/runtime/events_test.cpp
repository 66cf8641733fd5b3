#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <functional>

#include "book/error.h"
#include "runtime/command_3d.h"
#include "runtime/events.h"
#include "runtime/form.h"
#include "runtime/label.h"
#include "runtime/placement.h"
#include "support/scripted_dialogs.h"

namespace {

// A form with a label and a 3-D command whose handlers fail without a trap
// of their own.
class FailingForm : public runtime::Form {
 public:
  explicit FailingForm(const runtime::Services& s) : Form(s, "FailingForm") {
    setFormGeometry({0, 0, 3000, 2000});
    label = new runtime::Label(this, "LabelFalha", "Falha");
    runtime::place(label, {100, 100, 1200, 400});
    command = new runtime::Command3D(this, "cmdFalha");
    runtime::place(command, {100, 700, 1200, 400});
  }
  runtime::Label* label;
  runtime::Command3D* command;
};

struct UntrappedCase {
  const char* name;
  std::function<void()> fail;
  QString shown;  // the prompt of the box that says why
};

}  // namespace

// A handler that lets an error out (one with no trap of its own) must not
// bring the program down: the event ends there, the error is shown in a box
// with the exclamation icon and the application title, and later events of
// the same control are handled again.
TEST(Events, AnErrorThatLeavesAHandlerIsShownAndTheProgramGoesOn) {
  const UntrappedCase cases[] = {
      {"book error", [] { throw book::Error(3021, "Não existe registo actual."); },
       QStringLiteral("Não existe registo actual.")},
      {"other error", [] { throw std::runtime_error("falha interna"); }, QStringLiteral("falha interna")},
  };
  using Hook = void (*)(QWidget*, std::function<void()>);
  const struct {
    const char* name;
    Hook hook;
    bool onCommand;
    bool press;  // MouseDown instead of a click
  } events[] = {
      {"label Click", runtime::onClick, false, false},
      {"command Click", runtime::onClick, true, false},
      {"label MouseDown", runtime::onMouseDown, false, true},
  };
  for (const auto& ev : events) {
    for (const UntrappedCase& c : cases) {
      SCOPED_TRACE(std::string(ev.name) + " / " + c.name);
      testing_support::ScriptedDialogs dialogs;
      runtime::Services s;
      s.dialogs = &dialogs;
      auto form = std::make_unique<FailingForm>(s);
      form->show();
      QWidget* target = ev.onCommand ? static_cast<QWidget*>(form->command) : form->label;
      int runs = 0;
      ev.hook(target, [&] {
        ++runs;
        c.fail();
      });
      for (int round = 1; round <= 2; ++round) {
        if (ev.press)
          EXPECT_NO_THROW(QTest::mousePress(target, Qt::LeftButton));
        else
          EXPECT_NO_THROW(QTest::mouseClick(target, Qt::LeftButton));
        if (ev.press) QTest::mouseRelease(target, Qt::LeftButton);
        EXPECT_EQ(runs, round);
        ASSERT_EQ(dialogs.shown().size(), round);
        const testing_support::ShownBox& box = dialogs.shown().back();
        EXPECT_EQ(box.kind, testing_support::ShownBox::Message);
        EXPECT_EQ(box.prompt, c.shown);
        EXPECT_EQ(box.buttons, 48);
        EXPECT_EQ(box.title, QString());
      }
      form.reset();
    }
  }
}

TEST(Events, AHandlerThatSucceedsShowsNoBox) {
  testing_support::ScriptedDialogs dialogs;
  runtime::Services s;
  s.dialogs = &dialogs;
  auto form = std::make_unique<FailingForm>(s);
  form->show();
  int runs = 0;
  runtime::onClick(form->label, [&] { ++runs; });
  QTest::mouseClick(form->label, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(dialogs.shown().isEmpty());
  form.reset();
}
