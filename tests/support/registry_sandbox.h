#pragma once
// HKEY_CURRENT_USER of this process redirected into a fresh scratch key: the tests read and write
// "the user's settings" without ever seeing or changing the real ones (nor each other's).
// Sandboxes nest: a test's own fresh sandbox inside the program's one gives the outer one back at
// its end. Wine's own settings lookups and other processes still see the real key.
#include <windows.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace test_support {

class RegistrySandbox {
 public:
  RegistrySandbox();
  ~RegistrySandbox();
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;

  // The scratch key's path under the real HKEY_CURRENT_USER.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  HKEY scratch_ = nullptr;
  HKEY outer_ = nullptr;  // the sandbox this one lies in, or none
};

// The sandbox for a whole test program: every test of it runs inside.
class RegistrySandboxEnvironment : public testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

 private:
  std::unique_ptr<RegistrySandbox> sandbox_;
};

// Whether HKEY_CURRENT_USER of this process is the sandbox (a marker value only it holds).
bool InRegistrySandbox();

}  // namespace test_support
