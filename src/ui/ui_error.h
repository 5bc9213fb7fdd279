#pragma once
// Errors the window-class layer raises (registry, resources, files, windows). Handlers that let one
// escape get it reported in the application's error box; the program goes on.
#include <stdexcept>
#include <string>

namespace ui {

class UiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RegistryError : public UiError {
 public:
  using UiError::UiError;
};

// "text: system message" for the thread's last error or a given error code.
std::string WithSystemMessage(const std::string& text, unsigned long errorCode);

}  // namespace ui
