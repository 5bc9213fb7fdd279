#pragma once
// The exit transition a page names in its Page-Exit meta element.

namespace page_engine {

enum class ExitKind { None, Reveal, Blend };

struct ExitTransition {
  ExitKind kind = ExitKind::None;
  double durationSeconds = 0.0;
  int pattern = 0;  // the revealTrans transition number; 23 asks for a fresh random pick, outside 0..23 a plain cut
};

}  // namespace page_engine
