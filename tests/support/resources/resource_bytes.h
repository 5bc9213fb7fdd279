// The bytes of one resource of this test program, which carries the same resources as the .scr.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

// Empty when the module has no such resource.
std::span<const std::uint8_t> ResourceBytes(LPCSTR type, int id);
