/*
 * Ties Win32 handles, device contexts and selections to C++ scopes. UniqueResource takes the
 * closing function and the value that means empty as template arguments, and the aliases pick the
 * pair for each kind of handle. A move goes through release() and reset(), which empties the
 * source and closes what the target held before. The classes after the aliases neither copy nor
 * move, because each must undo its work on the window or DC it started with.
 */
#pragma once
// Move-only owners for Win32 handles: each closes its handle exactly once, on scope exit.
#include <windows.h>

#include <cstdint>
#include <utility>

namespace ui {

// InvalidValue is an integer because a pointer made by a cast cannot be a template argument.
// UniqueFile passes -1, the INVALID_HANDLE_VALUE of a failed CreateFile; the other aliases keep
// null.
template <typename Handle, auto Close, intptr_t InvalidValue = 0>
class UniqueResource {
 public:
  UniqueResource() = default;
  explicit UniqueResource(Handle handle) : handle_(handle) {}
  ~UniqueResource() { reset(); }
  UniqueResource(UniqueResource&& other) noexcept : handle_(other.release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;

  static Handle Invalid() { return reinterpret_cast<Handle>(InvalidValue); }
  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Invalid(); }
  Handle release() { return std::exchange(handle_, Invalid()); }
  // Must not be given the handle it already holds: that handle is closed first and would then be
  // kept.
  void reset(Handle handle = Invalid()) {
    if (handle_ != Invalid()) Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = Invalid();
};

inline void CloseRegistryKey(HKEY key) { RegCloseKey(key); }
inline void CloseKernelHandle(HANDLE handle) { CloseHandle(handle); }
inline void UnloadLibrary(HMODULE module) { FreeLibrary(module); }
inline void DeleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void DeleteMemoryDC(HDC dc) { DeleteDC(dc); }
inline void DestroyWindowHandle(HWND window) { DestroyWindow(window); }
inline void DestroyIconHandle(HICON icon) { DestroyIcon(icon); }

using UniqueHKey = UniqueResource<HKEY, CloseRegistryKey>;
using UniqueHandle = UniqueResource<HANDLE, CloseKernelHandle>;
using UniqueFile = UniqueResource<HANDLE, CloseKernelHandle, -1>;
using UniqueModule = UniqueResource<HMODULE, UnloadLibrary>;
using UniqueMemoryDC = UniqueResource<HDC, DeleteMemoryDC>;
using UniqueWindow = UniqueResource<HWND, DestroyWindowHandle>;
using UniqueIcon = UniqueResource<HICON, DestroyIconHandle>;

// GDI objects keep their concrete type (HBITMAP, HFONT, HBRUSH ...).
template <typename Object>
class UniqueGdiObject : public UniqueResource<HGDIOBJ, DeleteGdiObject> {
 public:
  UniqueGdiObject() = default;
  explicit UniqueGdiObject(Object object) : UniqueResource(object) {}
  // The base stores the generic HGDIOBJ; the cast gives back the type the constructor took in.
  Object get() const { return static_cast<Object>(UniqueResource::get()); }
};
using UniqueBitmap = UniqueGdiObject<HBITMAP>;
using UniqueFont = UniqueGdiObject<HFONT>;
using UniqueBrush = UniqueGdiObject<HBRUSH>;
using UniquePen = UniqueGdiObject<HPEN>;
using UniqueRegion = UniqueGdiObject<HRGN>;

// A window's device context from GetDC (the screen's for no window), released with its window.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// BeginPaint/EndPaint around one WM_PAINT.
class PaintDC {
 public:
  // Members are initialised in the order of their declaration, so paint_ must stay declared before
  // dc_: the other way round its initialiser would wipe what BeginPaint had filled in.
  explicit PaintDC(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintDC() { EndPaint(window_, &paint_); }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  HDC get() const { return dc_; }
  const RECT& Area() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// Selects an object into a DC and selects the previous one back on scope exit.
class SelectedObject {
 public:
  // Declare it after the owners of the DC and the object: it is then destroyed first, and the
  // object is no longer selected when it is deleted.
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace ui
