#pragma once
// Read-only access to a resource's bytes in a module (resources live as long as the module).
#include <windows.h>

#include <cstdint>
#include <span>

namespace ui {

// The bytes of resource `id` of `type`; throws UiError("Resource <id> not found") when it is missing.
std::span<const uint8_t> ResourceBytes(int id, LPCSTR type = MAKEINTRESOURCEA(10) /* RT_RCDATA */,
                                       HMODULE module = nullptr);

}  // namespace ui
