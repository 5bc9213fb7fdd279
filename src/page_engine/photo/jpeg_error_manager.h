#pragma once
// libjpeg's error manager for the program's decompressor and its compressor. libjpeg reports
// errors through a callback that must not return: this one keeps the library's message and leaves
// by longjmp to `jump`, which each call into the library sets first. The program writes no console
// output, so the library's messages go nowhere else.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

namespace page_engine {

struct JpegErrorManager {
  // What a warning about the data (damage libjpeg steps over, such as a truncated file) does.
  enum class Warnings {
    Fail,    // ends the call, as an error: showing none of a damaged photo rather than part of it
    Count,   // counted in `warnings`
    Ignore,  // nothing
  };

  // Makes this the error manager of the library's `err` pointer, handling warnings by `policy`.
  jpeg_error_mgr* Install(Warnings policy);
  // Ends the library's call as an error, from any of its callbacks (the scan guard's, say).
  [[noreturn]] static void ErrorExit(j_common_ptr info);

  jpeg_error_mgr pub;  // first, so libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
  Warnings policy;
  int warnings;
  char message[JMSG_LENGTH_MAX];

 private:
  static void EmitMessage(j_common_ptr info, int level);
};

}  // namespace page_engine
