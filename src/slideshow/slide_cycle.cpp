/*
 * Drives the show from timer ticks: the start opens a blank page, then each tick that finds the
 * countdown at zero writes the next photo and its page over the same two temporary files and
 * navigates there again. StartShow has to run first, because it makes the playlist and the file
 * names the ticks rely on.
 */
#include "slideshow/slide_cycle.h"

#include <span>

#include "resource_ids.h"
#include "slideshow/fit_test.h"
#include "slideshow/page_text.h"
#include "slideshow/pseudo_random.h"
#include "slideshow/transition_meta.h"

namespace slideshow {

SlideCycle::SlideCycle(SlideHost& host, page_engine::WebBrowser& browser) : host_(host), WebBrowser1(browser) {}

void SlideCycle::StartShow() {
  Randomize();
  ListBox1 = FreshPlaylist(kPhotoCount);
  // One past the last entry, so the first PrepareSlide wraps to 0 and shuffles before any photo is
  // picked.
  FSlideIndex = static_cast<int32_t>(ListBox1.size());
  saver_host::MouseOrigin = host_.CursorPosition();
  FJpgFile = host_.MakeTempFileName("jpg");
  FHtmlFile = host_.MakeTempFileName("htm");
  // A Page-Exit transition plays when its page is left, so this one brings in the first photo.
  FTransitionMeta = ChooseTransitionMeta(FEffect);
  WritePage(BuildBlankPage(FTransitionMeta));
  WebBrowser1.Navigate(FHtmlFile);
}

void SlideCycle::Timer1Timer() {
  host_.ProcessMessages();
  // Input handled in the pump may have ended the run; a slide now would leave files behind.
  if (runEnded_) return;
  // A count of 60 lets 60 ticks pass and the 61st changes the slide.
  if (FTicksLeft > 0) {
    --FTicksLeft;
  } else {
    PrepareSlide();
  }
  host_.ProcessMessages();
}

void SlideCycle::PrepareSlide() {
  ++FSlideIndex;
  if (FSlideIndex >= static_cast<int32_t>(ListBox1.size())) {
    FSlideIndex = 0;
    ShuffleStrings(ListBox1);
  }
  // Set before anything can fail, so a failing slide still waits its turn and the next one moves on.
  FTicksLeft = Random(30) + 60;

  const int photo = std::stoi(ListBox1.at(FSlideIndex));
  Image1.Load(host_.PhotoResource(photo + PhotoResourceBase));
  host_.SaveFile(FJpgFile, Image1.Data());

  const int width = host_.WindowWidth();
  const int height = host_.WindowHeight();
  const SizeAttribute attribute = ChooseSizeAttribute(width, height, Image1.Width(), Image1.Height());
  FTransitionMeta = ChooseTransitionMeta(FEffect);
  WritePage(BuildSlidePage(FTransitionMeta, width, height, FJpgFile, attribute));
  WebBrowser1.Navigate(FHtmlFile);
  WebBrowser1.SetVisible(true);
  host_.SlideShown(photo);
}

void SlideCycle::WritePage(std::string text) {
  Memo1.SetText(std::move(text));
  const std::string& page = Memo1.Text();
  host_.SaveFile(FHtmlFile, std::span(reinterpret_cast<const uint8_t*>(page.data()), page.size()));
}

}  // namespace slideshow
