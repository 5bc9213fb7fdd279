// The saver's priority class: below normal is raised to normal, normal and above stay as they are.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "saver_host/win/process_priority.h"

namespace {

// Puts the test process into a given priority class, calls the saver's raise function and compares
// the class found afterwards. Each case pairs a starting class with an expected one: the two
// classes below normal end at normal, the other three come back unchanged. The class belongs to
// the whole process, so the fixture sets it back to normal after each case.
struct PriorityCase {
  const char* name;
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
  // Confirms the start took hold: the Idle case would pass without any raise if the process were
  // still at normal.
  ASSERT_EQ(GetPriorityClass(GetCurrentProcess()), c.startedWith);
  saver_host::RaiseToNormalPriority();
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(StartedWith, RaisedPriority,
                         testing::Values(PriorityCase{"Idle", IDLE_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS},
                                         PriorityCase{"BelowNormal", BELOW_NORMAL_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS},
                                         PriorityCase{"Normal", NORMAL_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS},
                                         PriorityCase{"AboveNormal", ABOVE_NORMAL_PRIORITY_CLASS,
                                                      ABOVE_NORMAL_PRIORITY_CLASS},
                                         PriorityCase{"High", HIGH_PRIORITY_CLASS, HIGH_PRIORITY_CLASS}),
                         [](const testing::TestParamInfo<PriorityCase>& info) { return std::string(info.param.name); });

}  // namespace
