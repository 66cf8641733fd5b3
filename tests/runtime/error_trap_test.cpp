/*
 * Checks that an ErrorTrap holds what its steps and tests throw, so the code after them still runs
 * and can ask pending(), number() and description() about the error. Each test makes its own
 * traps, whereas trapping() is static and tells whether a step or test is running at that moment.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "book/error.h"
#include "runtime/error_trap.h"

using runtime::ErrorTrap;

TEST(ErrorTrap, EveryStepRunsAndTheErrorStaysPending) {
  ErrorTrap trap;
  QStringList ran;
  trap.step([&] { ran << "1"; });
  trap.step([&] {
    ran << "2";
    throw book::Error(3021, "Não existe registo actual.");
  });
  trap.step([&] { ran << "3"; });
  EXPECT_EQ(ran, QStringList({"1", "2", "3"}));
  ASSERT_TRUE(trap.pending());
  EXPECT_EQ(trap.number(), 3021);
  EXPECT_EQ(trap.description(), QString("Não existe registo actual."));
}

TEST(ErrorTrap, ATestWhoseReadingFailsCountsAsTrue) {
  ErrorTrap trap;
  EXPECT_TRUE(trap.test([]() -> bool { throw book::Error(91, "x"); }));
  EXPECT_TRUE(trap.pending());
  ErrorTrap clean;
  EXPECT_FALSE(clean.test([] { return false; }));
  EXPECT_FALSE(clean.pending());
}

TEST(ErrorTrap, ClearDropsAnEarlierError) {
  ErrorTrap trap;
  // A plain std::runtime_error is held just as a book::Error is, though it carries no number.
  trap.step([] { throw std::runtime_error("falha"); });
  ASSERT_TRUE(trap.pending());
  trap.clear();
  EXPECT_FALSE(trap.pending());
  EXPECT_EQ(trap.number(), 0);
}

// trapping() holds while a step or a test runs, nested ones included, and
// ends with it, also when the step throws.
TEST(ErrorTrap, TrappingHoldsWhileAStepOrATestRuns) {
  EXPECT_FALSE(ErrorTrap::trapping());
  ErrorTrap trap;
  EXPECT_FALSE(ErrorTrap::trapping());
  bool during = false, nested = false, inTest = false;
  trap.step([&] {
    during = ErrorTrap::trapping();
    ErrorTrap inner;
    inner.step([&] { nested = ErrorTrap::trapping(); });
    // Thrown once the inner step has returned, so the false expected afterwards covers an outer
    // step left by an exception with a nested one already ended.
    throw book::Error(3, "x");
  });
  EXPECT_TRUE(during);
  EXPECT_TRUE(nested);
  EXPECT_FALSE(ErrorTrap::trapping());
  trap.test([&] {
    inTest = ErrorTrap::trapping();
    return true;
  });
  EXPECT_TRUE(inTest);
  EXPECT_FALSE(ErrorTrap::trapping());
}
