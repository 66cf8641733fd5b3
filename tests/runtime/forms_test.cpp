/*
 * Drives runtime::Forms through showing, unloading, closing and ending, with two registered forms,
 * A and B, that only count their load and unload handlers. The counts live in the fixture, so they
 * can still be read after a form is gone. Each form's handlers also take orders from its counters:
 * refuse the next unloads or fail the load. The program counts as ended once the last loaded form
 * goes or end() is called.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>

#include "book/error.h"
#include "runtime/data_control.h"
#include "runtime/form.h"
#include "runtime/forms.h"
#include "support/scripted_dialogs.h"

namespace {

struct Counters {
  int loads = 0;
  int unloads = 0;
  // How many unloads to refuse, counted down by one at each refusal: with 1, the first unload is
  // cancelled and the second goes through.
  int cancelNext = 0;
  bool throwOnLoad = false;
};

class CountingForm : public runtime::Form {
 public:
  CountingForm(const runtime::Services& s, Counters* c) : Form(s, "Counting"), m_c(c) {}
  void Form_Load() override {
    ++m_c->loads;
    if (m_c->throwOnLoad) throw book::Error(53, "Ficheiro não encontrado.");
  }
  void Form_Unload(int& cancel) override {
    ++m_c->unloads;
    if (m_c->cancelNext) {
      cancel = 1;
      --m_c->cancelNext;
    }
  }

 private:
  Counters* m_c;
};

// Deferred deletions normally wait for the event loop, which these tests don't run, so they are
// delivered by hand here.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Services s;
    s.dialogs = &dialogs;
    forms = std::make_unique<runtime::Forms>(s);
    forms->registerForm("A", [this](const runtime::Services& s) { return new CountingForm(s, &a); });
    forms->registerForm("B", [this](const runtime::Services& s) { return new CountingForm(s, &b); });
  }
  void TearDown() override {
    // The forms hold raw pointers to the counters and the dialogs, so they must go, deferred
    // deletions included, while those members still exist.
    forms.reset();
    flushDeletes();
  }
  testing_support::ScriptedDialogs dialogs;
  Counters a, b;
  std::unique_ptr<runtime::Forms> forms;
};

}  // namespace

TEST_F(FormsTest, ShowLoadsOnceAndOnlyBringsAnOpenFormToTheFront) {
  runtime::Form* first = forms->show("A");
  runtime::Form* second = forms->show("A");
  EXPECT_EQ(first, second);
  EXPECT_EQ(a.loads, 1);
  EXPECT_TRUE(first->isVisible());
  // The form was built with the name "Counting"; once shown it bears the name it was registered
  // under.
  EXPECT_EQ(first->objectName(), QString("A"));
  EXPECT_EQ(forms->loadedForms(), QStringList({"A"}));
}

TEST_F(FormsTest, UnloadRunsTheHandlerDestroysAndAReloadIsFresh) {
  QPointer<runtime::Form> first = forms->show("A");
  // B stays loaded so that unloading A doesn't end the program, which the check of ended() relies
  // on.
  forms->show("B");
  EXPECT_TRUE(forms->unload("A"));
  EXPECT_EQ(a.unloads, 1);
  flushDeletes();
  // The QPointer turns null only when the form is really destroyed, hence the flush before it.
  EXPECT_TRUE(first.isNull());
  EXPECT_FALSE(forms->ended());
  forms->show("A");
  EXPECT_EQ(a.loads, 2);
}

TEST_F(FormsTest, UnloadOfAFormNotLoadedDoesNothing) {
  EXPECT_TRUE(forms->unload("A"));
  EXPECT_EQ(a.unloads, 0);
  EXPECT_FALSE(forms->ended());
}

TEST_F(FormsTest, CancelInTheUnloadHandlerKeepsTheForm) {
  forms->show("A");
  a.cancelNext = 1;
  EXPECT_FALSE(forms->unload("A"));
  EXPECT_TRUE(forms->isLoaded("A"));
  EXPECT_TRUE(forms->unload("A"));
  EXPECT_FALSE(forms->isLoaded("A"));
}

TEST_F(FormsTest, TheProgramEndsWhenTheLastFormGoes) {
  forms->show("A");
  forms->show("B");
  forms->unload("A");
  EXPECT_FALSE(forms->ended());
  forms->unload("B");
  EXPECT_TRUE(forms->ended());
}

TEST_F(FormsTest, TheCloseBoxUnloads) {
  runtime::Form* form = forms->show("A");
  form->close();
  // Exactly one run: closing the window goes through the unload handler once, not again as the
  // form is taken down.
  EXPECT_EQ(a.unloads, 1);
  EXPECT_FALSE(forms->isLoaded("A"));
  EXPECT_TRUE(forms->ended());
}

TEST_F(FormsTest, AFormWithNoBorderIgnoresAWindowCloseRequest) {
  runtime::Form* form = forms->show("A");
  form->setBorder(runtime::Form::Border::None);
  form->close();
  EXPECT_EQ(a.unloads, 0);
  EXPECT_TRUE(forms->isLoaded("A"));
  EXPECT_TRUE(forms->unload("A"));  // its own command still unloads it
  EXPECT_EQ(a.unloads, 1);
}

TEST_F(FormsTest, EndRunsNoUnloadHandler) {
  forms->show("A");
  forms->show("B");
  forms->end();
  EXPECT_TRUE(forms->ended());
  EXPECT_EQ(a.unloads, 0);
  EXPECT_EQ(b.unloads, 0);
  EXPECT_TRUE(forms->loadedForms().isEmpty());
}

TEST_F(FormsTest, AnErrorDuringTheLoadReturnsToTheCaller) {
  a.throwOnLoad = true;
  try {
    forms->show("A");
    FAIL() << "the load should have failed";
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), 53);
  }
  // A form whose load threw is not left among the loaded ones.
  EXPECT_FALSE(forms->isLoaded("A"));
}
