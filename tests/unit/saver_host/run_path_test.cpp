// Which run path each run mode, and a command line that cannot be used, leads to.

#include <gtest/gtest.h>

#include "saver_host/run_path.h"

namespace saver_host {
namespace {

// Feeds a table of run modes and failures through SelectRunPath and compares the path each row
// leads to. A row is copied into a ParsedCommandLine, so mode and failure are judged together.
// Modes without a case of their own, such as the cast value 9, are expected to end at Config.
struct DispatchCase {
  TRunMode runMode;
  CommandLineFailure failure;
  RunPath path;
};

std::ostream& operator<<(std::ostream& os, const DispatchCase& c) {
  return os << "mode " << static_cast<int>(c.runMode) << " failure " << static_cast<int>(c.failure);
}

class CommandLineDispatch : public testing::TestWithParam<DispatchCase> {};

TEST_P(CommandLineDispatch, SelectsTheRunPath) {
  const DispatchCase& c = GetParam();
  ParsedCommandLine parsed;
  parsed.runMode = c.runMode;
  parsed.failure = c.failure;
  EXPECT_EQ(SelectRunPath(parsed), c.path);
  // The overload that takes a mode alone cannot see a failure. The two failing rows carry rmNone,
  // which by itself gives Config instead of ExitWithFailure, so they are left out here.
  if (c.failure == CommandLineFailure::None) {
    EXPECT_EQ(SelectRunPath(c.runMode), c.path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineDispatch,
    testing::Values(DispatchCase{rmNone, CommandLineFailure::None, RunPath::Config},
                    DispatchCase{rmConfig, CommandLineFailure::None, RunPath::Config},
                    DispatchCase{rmChangePassword, CommandLineFailure::None, RunPath::ChangePassword},
                    DispatchCase{rmPreview, CommandLineFailure::None, RunPath::Saver},
                    DispatchCase{rmSaver, CommandLineFailure::None, RunPath::Saver},
                    DispatchCase{static_cast<TRunMode>(9), CommandLineFailure::None, RunPath::Config},
                    DispatchCase{rmNone, CommandLineFailure::MissingWindowHandle, RunPath::ExitWithFailure},
                    DispatchCase{rmNone, CommandLineFailure::NoSwitchLetter, RunPath::ExitWithFailure}));

}  // namespace
}  // namespace saver_host
