// The saver's priority class: below normal is raised to normal, normal and above stay as they are.
#include <gtest/gtest.h>

#include <windows.h>

#include "saver_host/win/process_priority.h"

namespace {

struct PriorityCase {
  DWORD startedWith;
  DWORD expected;
};

class RaisedPriority : public testing::TestWithParam<PriorityCase> {
 protected:
  void TearDown() override { SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS); }
};

TEST_P(RaisedPriority, ToNormalButNeverAbove) {
  const PriorityCase& c = GetParam();
  ASSERT_TRUE(SetPriorityClass(GetCurrentProcess(), c.startedWith));
  ASSERT_EQ(GetPriorityClass(GetCurrentProcess()), c.startedWith);
  saver_host::RaiseToNormalPriority();
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(StartedWith, RaisedPriority,
                         testing::Values(PriorityCase{IDLE_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS},
                                         PriorityCase{BELOW_NORMAL_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS},
                                         PriorityCase{NORMAL_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS},
                                         PriorityCase{ABOVE_NORMAL_PRIORITY_CLASS, ABOVE_NORMAL_PRIORITY_CLASS},
                                         PriorityCase{HIGH_PRIORITY_CLASS, HIGH_PRIORITY_CLASS}));

}  // namespace
