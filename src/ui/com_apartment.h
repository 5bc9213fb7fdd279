#pragma once
// COM initialised apartment-threaded on the calling thread for the owner's lifetime, as the shell
// wants it before ShellExecute. A thread that already has COM keeps what it has.
#include <objbase.h>

namespace ui {

class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    // Every successful call (S_FALSE too: already initialised the same way) is balanced.
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

}  // namespace ui
