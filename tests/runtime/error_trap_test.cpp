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
  trap.step([] { throw std::runtime_error("falha"); });
  ASSERT_TRUE(trap.pending());
  trap.clear();
  EXPECT_FALSE(trap.pending());
  EXPECT_EQ(trap.number(), 0);
}
