// The two page texts the show writes: the blank page and the slide page.
#include <gtest/gtest.h>

#include <string>

#include "slideshow/show/page_text.h"
#include "slideshow/show/transition_meta.h"

using namespace slideshow;

// Compares both page builders with their full text, character by character, so any change in
// markup or spacing fails. The transition tag is passed in by the caller and must appear unchanged
// inside the head, which is why a dummy tag is enough here.
TEST(PageText, BlankPageIsTheExactLine) {
  EXPECT_EQ(BuildBlankPage("<m>"),
            "<html><head><m></head><body oncontextmenu=\"return false;\" "
            "style=\"margin-top:0;margin-left:0;margin-bottom:0;margin-right:0\" bgcolor=\"#000000\">"
            "</body></html>");
}

TEST(PageText, SlidePageIsTheConcatenationOfItsPieces) {
  const std::string meta = ChooseTransitionMeta(7);
  const std::string path = "C:\\users\\me\\Temp\\ins1A2B.jpg";
  // The window is 1024 by 768. The table is one pixel larger each way, 1025 by 769, while the cell
  // keeps the window's size.
  const std::string pieces[] = {
      "<html><head>",
      meta,
      "</head><body oncontextmenu=\"return false;\" "
      "style=\"margin-top:0;margin-left:0;margin-bottom:0;margin-right:0\" bgcolor=\"#000000\">"
      "<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" width=\"",
      "1025",
      "\" height=\"",
      "769",
      "\" style=\"overflow:hidden\"><tr><td width=\"",
      "1024",
      "\" height=\"",
      "768",
      "\" style=\"overflow:hidden\"><div align=\"center\" style=\"overflow:hidden\">",
      "<img src=\"",
      path,
      "\" ",
      "width=\"100%\"",
      "></div></td></tr></table></body></html>",
  };
  std::string expected;
  for (const std::string& piece : pieces) expected += piece;
  const std::string page = BuildSlidePage(meta, 1024, 768, path, SizeAttribute::Width);
  EXPECT_EQ(page, expected);
  EXPECT_EQ(page.find_first_of("\r\n"), std::string::npos);
  // Choosing Height swaps the single attribute after the image path, so the photograph is sized by
  // one dimension only.
  EXPECT_NE(
      BuildSlidePage(meta, 1024, 768, path, SizeAttribute::Height).find("<img src=\"" + path + "\" height=\"100%\">"),
      std::string::npos);
}
