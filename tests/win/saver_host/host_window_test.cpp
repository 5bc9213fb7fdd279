// The host window as the command line carries it: a window handle as a 32-bit value.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "saver_host/win/host_window.h"

namespace saver_host {
namespace {

// Checks the conversion between a window handle and a signed 32-bit number in both directions.
// Fixed values pin down the widening to 64 bits, where the sign bit fills the upper half, and a
// real window then makes the full trip there and back.
TEST(CommandLineWindowHandle, NegativeValuesAreSignExtended) {
  EXPECT_EQ(reinterpret_cast<uintptr_t>(WindowHandleFromInt32(-5)), UINT64_C(0xFFFFFFFFFFFFFFFB));
  // The lowest value has only its top bit set, 0x80000000; filling with zeros would give
  // 0x0000000080000000 instead.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(WindowHandleFromInt32(INT32_MIN)), UINT64_C(0xFFFFFFFF80000000));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(WindowHandleFromInt32(1234)), UINT64_C(1234));
  EXPECT_EQ(WindowHandleFromInt32(0), nullptr);
  EXPECT_EQ(Int32FromWindowHandle(reinterpret_cast<HWND>(UINT64_C(0xFFFFFFFFFFFFFFFB))), -5);
}

TEST(CommandLineWindowHandle, RealWindowSurvivesTheRoundTrip) {
  HWND window = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  const int32_t value = Int32FromWindowHandle(window);
  EXPECT_EQ(WindowHandleFromInt32(value), window);
  // Asks the system as well, so the restored handle is known to name a live window.
  EXPECT_TRUE(IsWindow(WindowHandleFromInt32(value)));
  DestroyWindow(window);
}

}  // namespace
}  // namespace saver_host
