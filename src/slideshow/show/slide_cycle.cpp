#include "slideshow/show/slide_cycle.h"

#include <exception>
#include <optional>
#include <span>
#include <vector>

#include "page_engine/page/page_file.h"
#include "resource_ids.h"
#include "slideshow/show/page_text.h"
#include "slideshow/show/photo_fit.h"
#include "slideshow/show/pseudo_random.h"
#include "slideshow/show/transition_meta.h"

namespace slideshow {

SlideCycle::SlideCycle(SlideHost& host, page_engine::WebBrowser& browser) : host_(host), WebBrowser1(browser) {}

void SlideCycle::StartShow() {
  Randomize();
  ListBox1 = FreshPlaylist(kPhotoCount);
  FSlideIndex = static_cast<int32_t>(ListBox1.size());
  saver_host::MouseOrigin = host_.CursorPosition();
  FJpgFile = host_.MakeTempFileName("jpg");
  FHtmlFile = host_.MakeTempFileName("htm");
  FTransitionMeta = ChooseTransitionMeta(FEffect);
  WritePage(BuildBlankPage(FTransitionMeta));
  WebBrowser1.Navigate(FHtmlFile);
  AnnounceNextSlide();
}

void SlideCycle::Timer1Timer() {
  host_.ProcessMessages();
  // Input handled in the pump may have ended the run; a slide now would leave files behind.
  if (runEnded_) return;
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
  slideOnScreen_ = false;  // until its page is written: the files may hold different slides meanwhile

  const int photo = std::stoi(ListBox1.at(FSlideIndex));
  Image1.Load(host_.PhotoResource(photo + PhotoResourceBase));
  host_.SaveFile(FJpgFile, Image1.Data());

  const int width = host_.WindowWidth();
  const int height = host_.WindowHeight();
  const SizeAttribute attribute = ChooseSizeAttribute(width, height, Image1.Width(), Image1.Height());
  FTransitionMeta = ChooseTransitionMeta(FEffect);
  WritePage(BuildSlidePage(FTransitionMeta, width, height, FJpgFile, attribute));
  slideOnScreen_ = true;
  WebBrowser1.Navigate(FHtmlFile);
  WebBrowser1.SetVisible(true);
  host_.SlideShown(photo);
  AnnounceNextSlide();
}

void SlideCycle::WindowResized() {
  // Before the show starts there is nothing announced; after the run nothing may be.
  if (FHtmlFile.empty() || runEnded_) return;
  if (slideOnScreen_) {
    // Its page names the window's size in pixels: laid out anew as it stands, it would keep the old size.
    const int width = host_.WindowWidth();
    const int height = host_.WindowHeight();
    const SizeAttribute attribute = ChooseSizeAttribute(width, height, Image1.Width(), Image1.Height());
    WritePage(BuildSlidePage(FTransitionMeta, width, height, FJpgFile, attribute));
    WebBrowser1.Refresh();
  }
  AnnounceNextSlide();
}

void SlideCycle::AnnounceNextSlide() {
  // A round's order is drawn as it begins, from a generator seeded by the clock then: the next
  // photograph is known only within a round.
  const size_t next = size_t(FSlideIndex) + 1;
  std::optional<int> photo;
  try {
    if (next < ListBox1.size()) {
      photo = std::stoi(ListBox1.at(next));
      PictureHolder upcoming;
      upcoming.Load(host_.PhotoResource(*photo + PhotoResourceBase));
      const int width = host_.WindowWidth();
      const int height = host_.WindowHeight();
      const SizeAttribute attribute = ChooseSizeAttribute(width, height, upcoming.Width(), upcoming.Height());
      // The transition named in the page plays when the page is left: it does not change the page.
      WebBrowser1.PrepareNavigation(BuildSlidePage(FTransitionMeta, width, height, FJpgFile, attribute),
                                    std::vector<uint8_t>(upcoming.Data().begin(), upcoming.Data().end()));
    }
  } catch (const std::exception&) {
    // Only a head start is lost: the slide reports what is wrong when its turn comes.
    photo.reset();
  }
  host_.SlideAhead(photo);
}

void SlideCycle::WritePage(std::string text) {
  Memo1.SetText(std::move(text));
  // In the code page the page engine reads it in: a character that code page lacks is kept too.
  const std::string page = page_engine::PageFileBytes(Memo1.Text());
  host_.SaveFile(FHtmlFile, std::span(reinterpret_cast<const uint8_t*>(page.data()), page.size()));
}

}  // namespace slideshow
