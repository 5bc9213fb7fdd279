#include "support/resources/resource_bytes.h"

std::span<const std::uint8_t> ResourceBytes(LPCSTR type, int id) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) return {};
  // Resource memory lives as long as the module: nothing to free.
  auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
  return {data, SizeofResource(module, found)};
}
