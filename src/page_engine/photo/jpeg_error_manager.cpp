/*
 * Redirects libjpeg's callbacks: errors end in a longjmp to `jump`, and warnings fail the call,
 * are counted or are dropped by the policy given to Install, which must run before the library is
 * used.
 */
#include "page_engine/photo/jpeg_error_manager.h"

#include <jerror.h>

namespace page_engine {

jpeg_error_mgr* JpegErrorManager::Install(Warnings warningPolicy) {
  // Fills in every default, so the overrides below must follow it; format_message stays the
  // library's own, which ErrorExit uses.
  jpeg_std_error(&pub);
  pub.error_exit = ErrorExit;
  pub.emit_message = EmitMessage;
  pub.output_message = [](j_common_ptr) {};
  policy = warningPolicy;
  warnings = 0;
  message[0] = '\0';
  return &pub;
}

void JpegErrorManager::ErrorExit(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void JpegErrorManager::EmitMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
  switch (errors->policy) {
    case Warnings::Count:
      ++errors->warnings;
      return;
    case Warnings::Ignore:
      return;
    case Warnings::Fail:
      break;
  }
  // Unknown metadata revisions are no damage to the pixels.
  const int code = info->err->msg_code;
  if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC) return;
  ErrorExit(info);
}

}  // namespace page_engine
