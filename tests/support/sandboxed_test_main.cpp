// The main of the Windows test programs: every test runs with HKEY_CURRENT_USER in a sandbox, so no
// test, and no fault in the code under test, can change the real settings of the prefix.
#include <gtest/gtest.h>

#include "support/registry_sandbox.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new test_support::RegistrySandboxEnvironment);
  return RUN_ALL_TESTS();
}
