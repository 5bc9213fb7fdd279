/*
 * Both page texts are plain concatenation: a shared head and black body, with the caller's
 * transition element set between the two so that it lands inside the head.
 */
#include "slideshow/show/page_text.h"

namespace slideshow {
namespace {

constexpr char kHead[] = "<html><head>";
constexpr char kBody[] =
    "</head><body oncontextmenu=\"return false;\" "
    "style=\"margin-top:0;margin-left:0;margin-bottom:0;margin-right:0\" bgcolor=\"#000000\">";

}  // namespace

std::string SizeAttributeText(SizeAttribute attribute) {
  return attribute == SizeAttribute::Height ? "height=\"100%\"" : "width=\"100%\"";
}

std::string BuildBlankPage(const std::string& transitionMeta) {
  return kHead + transitionMeta + kBody + "</body></html>";
}

std::string BuildSlidePage(const std::string& transitionMeta, int width, int height, const std::string& photoPath,
                           SizeAttribute attribute) {
  std::string page = kHead + transitionMeta + kBody;
  page += "<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" width=\"";
  // The table is one pixel larger than the window each way and the cell exactly its size: 1920 x
  // 1080 gives a table of 1921 x 1081.
  page += std::to_string(width + 1);
  page += "\" height=\"";
  page += std::to_string(height + 1);
  page += "\" style=\"overflow:hidden\"><tr><td width=\"";
  page += std::to_string(width);
  page += "\" height=\"";
  page += std::to_string(height);
  page += "\" style=\"overflow:hidden\"><div align=\"center\" style=\"overflow:hidden\">";
  page += "<img src=\"";
  page += photoPath;
  page += "\" ";
  // Only one dimension is named, so the browser derives the other from the photograph's
  // proportions.
  page += SizeAttributeText(attribute);
  page += "></div></td></tr></table></body></html>";
  return page;
}

}  // namespace slideshow
