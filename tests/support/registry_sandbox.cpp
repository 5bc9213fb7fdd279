/*
 * Redirects HKEY_CURRENT_USER into a scratch key named after the process and undoes it on
 * destruction. The sandboxes form a stack through activeScratch and outer_, so they must end in
 * the reverse order of their creation.
 */
#include "support/registry_sandbox.h"

#include <stdexcept>

namespace test_support {
namespace {

constexpr char kSandboxRoot[] = "Software\\Quillmarsh Tests\\Sandbox";
constexpr char kMarkerKey[] = "Quillmarsh Tests Sandbox Marker";

// The innermost sandbox's key: the platform cannot be asked what HKEY_CURRENT_USER points to.
HKEY activeScratch = nullptr;

void Check(LONG status, const std::string& what) {
  if (status != ERROR_SUCCESS) throw std::runtime_error(what + " (error " + std::to_string(status) + ")");
}

}  // namespace

RegistrySandbox::RegistrySandbox() : outer_(activeScratch) {
  // A nested sandbox uses the same path, but it resolves below the outer one's scratch key, so the
  // two do not collide.
  path_ = std::string(kSandboxRoot) + "\\" + std::to_string(GetCurrentProcessId());
  RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());  // a leftover of an earlier process of that number
  Check(RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scratch_, nullptr),
        "cannot create the registry sandbox " + path_);
  HKEY marker = nullptr;
  // Created through scratch_ itself, before the redirection; InRegistrySandbox later finds it
  // through HKEY_CURRENT_USER.
  Check(
      RegCreateKeyExA(scratch_, kMarkerKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &marker, nullptr),
      "cannot mark the registry sandbox");
  RegCloseKey(marker);
  Check(RegOverridePredefKey(HKEY_CURRENT_USER, scratch_), "cannot redirect HKEY_CURRENT_USER");
  // Set last, so a constructor that throws leaves the outer sandbox registered.
  activeScratch = scratch_;
}

RegistrySandbox::~RegistrySandbox() {
  // A null outer_ restores the real key. This comes before the deletions because path_ is relative
  // to the outer HKEY_CURRENT_USER.
  RegOverridePredefKey(HKEY_CURRENT_USER, outer_);
  activeScratch = outer_;
  if (scratch_) RegCloseKey(scratch_);
  RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, kSandboxRoot);  // fails, rightly, while another program's sandbox is there
}

bool InRegistrySandbox() {
  HKEY marker = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kMarkerKey, 0, KEY_READ, &marker) != ERROR_SUCCESS) return false;
  RegCloseKey(marker);
  return true;
}

void RegistrySandboxEnvironment::SetUp() {
  sandbox_ = std::make_unique<RegistrySandbox>();
  ASSERT_TRUE(InRegistrySandbox());
}

void RegistrySandboxEnvironment::TearDown() { sandbox_.reset(); }

}  // namespace test_support
