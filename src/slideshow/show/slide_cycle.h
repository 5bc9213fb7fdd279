#pragma once
// The slide cycle: the start of the show and the 100 ms tick that walks the shuffled playlist,
// copies the next photograph to the temporary photo file, writes its page and hands it to the browser,
// then announces the slide after it where the playlist already tells it.
#include <cstdint>
#include <string>

#include "page_engine/web_browser.h"
#include "slideshow/show/picture_holder.h"
#include "slideshow/show/playlist.h"
#include "slideshow/show/slide_host.h"

namespace slideshow {

// The page file's holder: its whole text is what the file receives, byte for byte.
class TextHolder {
 public:
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

class SlideCycle {
 public:
  static constexpr int32_t kTicksBeforeFirstSlide = 20;

  SlideCycle(SlideHost& host, page_engine::WebBrowser& browser);

  // Prepares the playlist, the two temporary paths and the black start page, and navigates there.
  void StartShow();
  // One tick of the slide timer. Errors of the slide being prepared end the tick and propagate.
  void Timer1Timer();
  // The window has a new size (the monitor changed its mode): the slide on screen is written
  // again for it and the browser reads it afresh, the slide announced ahead is announced again
  // for it, and every later slide is built for it.
  void WindowResized();
  // The run has ended: no later tick prepares a slide or writes a file.
  void EndRun() { runEnded_ = true; }
  bool RunEnded() const { return runEnded_; }

  // The show's state, under the names the slideshow window uses.
  std::string FHtmlFile;
  std::string FJpgFile;
  int32_t FTicksLeft = 0;
  int32_t FEffect = 0;
  int32_t FSlideIndex = 0;
  std::string FTransitionMeta;

  Playlist ListBox1;
  PictureHolder Image1;
  TextHolder Memo1;

 private:
  void PrepareSlide();
  // Tells the browser and the host what the next slide shows, so they can draw it ahead.
  void AnnounceNextSlide();
  void WritePage(std::string text);

  SlideHost& host_;
  page_engine::WebBrowser& WebBrowser1;
  bool runEnded_ = false;
  bool slideOnScreen_ = false;  // the page file holds the slide of Image1 and FJpgFile, not the start page
};

}  // namespace slideshow
