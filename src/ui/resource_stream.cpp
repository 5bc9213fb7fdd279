/*
 * Finds, loads and locks a resource, then returns a view straight into the module's memory, so
 * nothing is copied and the caller has nothing to free.
 */
#include "ui/resource_stream.h"

#include <string>

#include "ui/ui_error.h"

namespace ui {

std::span<const uint8_t> ResourceBytes(int id, LPCSTR type, HMODULE module) {
  if (!module) module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) throw UiError("Resource " + std::to_string(id) + " not found");
  return {static_cast<const uint8_t*>(data), SizeofResource(module, resource)};
}

}  // namespace ui
