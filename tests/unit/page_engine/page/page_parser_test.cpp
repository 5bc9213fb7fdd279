// The page parser: the show's own pages, then broken and hostile ones.
#include "page_engine/page/page_parser.h"

#include <gtest/gtest.h>

#include "page_engine/page/page_html_scanner.h"
#include "page_engine/page/page_image_source.h"
#include "slideshow/show/page_text.h"
#include "slideshow/show/transition_meta.h"
#include "support/page_test_support.h"

namespace page_engine {
namespace {

using slideshow::BuildBlankPage;
using slideshow::BuildSlidePage;
using slideshow::ChooseTransitionMeta;
using slideshow::SizeAttribute;

// Raw string, so each backslash reaches the page as written; tests compare the parsed path with
// this same constant.
const std::string kPhotoPath = R"(C:\users\x\Temp\ins1A2B.jpg)";

// Round trip: the show's own writer builds the page and the parser reads it back, so a change on
// one side that the other does not follow fails here.
TEST(PageParser, SlidePageByHeight) {
  const ParsedPage page =
      ParsePage(BuildSlidePage(ChooseTransitionMeta(7), 1024, 768, kPhotoPath, SizeAttribute::Height));
  EXPECT_EQ(page.exit.kind, ExitKind::Reveal);
  EXPECT_DOUBLE_EQ(page.exit.durationSeconds, 3.0);
  EXPECT_EQ(page.exit.pattern, 7);
  EXPECT_EQ(page.backgroundColour, Rgb(0, 0, 0));
  // The table is one pixel larger each way than its cell, 1025 x 769 around 1024 x 768, so a
  // parser that mixed up the two elements would be caught.
  EXPECT_EQ(page.tableWidth, 1025);
  EXPECT_EQ(page.tableHeight, 769);
  EXPECT_EQ(page.cellWidth, 1024);
  EXPECT_EQ(page.cellHeight, 768);
  ASSERT_TRUE(page.image);
  EXPECT_EQ(page.image->path, kPhotoPath);
  // Fitting by height writes a 100% height and no 100% width; the two flags are independent, and
  // the test by width checks the reverse.
  EXPECT_TRUE(page.image->fillHeight);
  EXPECT_FALSE(page.image->fillWidth);
}

// Number 23 makes the show write a blend instead of a reveal. The pattern is not compared, since a
// blend carries none.
TEST(PageParser, SlidePageByWidthWithBlend) {
  const ParsedPage page =
      ParsePage(BuildSlidePage(ChooseTransitionMeta(23), 1280, 1024, kPhotoPath, SizeAttribute::Width));
  EXPECT_EQ(page.exit.kind, ExitKind::Blend);
  EXPECT_DOUBLE_EQ(page.exit.durationSeconds, 3.0);
  EXPECT_EQ(page.tableWidth, 1281);
  EXPECT_EQ(page.tableHeight, 1025);
  EXPECT_EQ(page.cellWidth, 1280);
  EXPECT_EQ(page.cellHeight, 1024);
  ASSERT_TRUE(page.image);
  EXPECT_FALSE(page.image->fillHeight);
  EXPECT_TRUE(page.image->fillWidth);
}

// The parser hands on the transition number as written, without clamping it to the known patterns;
// whoever uses exit.pattern must cope with negative and large values.
TEST(PageParser, NegativeAndOutOfRangeTransitionsStayNumbers) {
  // The last entry is the lowest int. Written as -2147483648 it would negate a literal too large
  // for int, and the list would then mix two types and not compile.
  for (int transition : {-1, 23, 24, 1000, -2147483647 - 1}) {
    // Written out: the show itself writes other elements for 23 and 24.
    const std::string meta =
        "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=" + std::to_string(transition) + ")>";
    // BuildSlidePage takes the meta element as plain text, which is what lets a handwritten one
    // stand in for the show's choice.
    const ParsedPage page = ParsePage(BuildSlidePage(meta, 800, 600, kPhotoPath, SizeAttribute::Height));
    EXPECT_EQ(page.exit.kind, ExitKind::Reveal) << transition;
    EXPECT_EQ(page.exit.pattern, transition);
  }
}

// A page without table, cell or image leaves those optionals empty, while the exit transition and
// the background colour are still read.
TEST(PageParser, BlankStartPage) {
  const ParsedPage page = ParsePage(BuildBlankPage(ChooseTransitionMeta(12)));
  EXPECT_EQ(page.exit.kind, ExitKind::Reveal);
  EXPECT_EQ(page.exit.pattern, 12);
  EXPECT_EQ(page.backgroundColour, Rgb(0, 0, 0));
  EXPECT_FALSE(page.tableWidth);
  EXPECT_FALSE(page.cellWidth);
  EXPECT_FALSE(page.image);
}

// Expected result of one content attribute. In rows of kind None the duration and transition are
// fillers that the loop does not compare; a blend expects transition 0.
struct ExitCase {
  const char* content;
  ExitKind kind;
  double duration;
  int transition;
};

TEST(PageParser, ExitTransitionContents) {
  // A reveal needs both a duration and a transition, in either order; a blend needs the duration
  // alone. Names ignore case, blanks and quotes around values are dropped, and a duration may have
  // a sign or a fraction but no exponent, unit, inf or nan. A transition must be a whole number:
  // 7.5 voids the whole content, whereas 99999999999 is held at the largest int, 2147483647. A
  // missing closing parenthesis also voids it, but a semicolon after it does not.
  const ExitCase cases[] = {
      {"revealTrans(Duration=3,transition=7)", ExitKind::Reveal, 3, 7},
      {"REVEALTRANS(DURATION=3,TRANSITION=7)", ExitKind::Reveal, 3, 7},
      {"  revealTrans ( Duration = 2.5 , Transition = 4 )  ", ExitKind::Reveal, 2.5, 4},
      {"revealTrans(Transition=4,Duration=1)", ExitKind::Reveal, 1, 4},
      {"revealTrans(Duration='3',Transition=\"9\")", ExitKind::Reveal, 3, 9},
      {"'revealTrans(Duration=3,transition=2)'", ExitKind::Reveal, 3, 2},
      {"revealTrans(Duration=3,transition=-1)", ExitKind::Reveal, 3, -1},
      {"revealTrans(Duration=-2,transition=5)", ExitKind::Reveal, -2, 5},
      {"revealTrans(Duration=3,transition=99999999999)", ExitKind::Reveal, 3, 2147483647},
      {"revealTrans(Duration=3,transition=-99999999999)", ExitKind::Reveal, 3, -2147483647 - 1},
      {"revealTrans(Duration=3,transition=1,transition=2)", ExitKind::Reveal, 3, 2},  // the last counts
      {"revealTrans(Duration=3,Speed=9,transition=3)", ExitKind::Reveal, 3, 3},       // unknown ignored
      {"revealTrans(Duration=.5,transition=3);", ExitKind::Reveal, 0.5, 3},
      {"blendTrans(Duration=3)", ExitKind::Blend, 3, 0},
      {"BlendTrans( duration = 0.25 )", ExitKind::Blend, 0.25, 0},
      {"blendTrans(Duration=3,transition=4)", ExitKind::Blend, 3, 0},
      {"blendTrans(Duration=3,transition=x)", ExitKind::Blend, 3, 0},  // a fade has no transition to read
      // Broken: no transition at all.
      {"", ExitKind::None, 0, 0},
      {"revealTrans", ExitKind::None, 0, 0},
      {"revealTrans(Duration=3,transition=7", ExitKind::None, 0, 0},
      {"revealTrans(Duration=3)", ExitKind::None, 0, 0},
      {"revealTrans(transition=7)", ExitKind::None, 0, 0},
      {"revealTrans(Duration=,transition=7)", ExitKind::None, 0, 0},
      {"revealTrans(Duration=3s,transition=7)", ExitKind::None, 0, 0},
      {"revealTrans(Duration=inf,transition=7)", ExitKind::None, 0, 0},
      {"revealTrans(Duration=nan,transition=7)", ExitKind::None, 0, 0},
      {"revealTrans(Duration=1e3,transition=7)", ExitKind::None, 0, 0},
      {"revealTrans(Duration=3,transition=7.5)", ExitKind::None, 0, 0},
      {"revealTrans(Duration=3,transition=x)", ExitKind::None, 0, 0},
      {"revealTrans(Duration=3,transition=-)", ExitKind::None, 0, 0},
      {"blendTrans()", ExitKind::None, 0, 0},
      {"fadeTrans(Duration=3)", ExitKind::None, 0, 0},
      {"progid:DXImageTransform.Microsoft.Fade(Duration=3)", ExitKind::None, 0, 0},
  };
  for (const ExitCase& c : cases) {
    const ExitTransition exit = ParseExitTransition(c.content);
    EXPECT_EQ(exit.kind, c.kind) << c.content;
    // Without a transition the other fields mean nothing, so the fillers in the row are not
    // checked.
    if (c.kind == ExitKind::None) continue;
    EXPECT_DOUBLE_EQ(exit.durationSeconds, c.duration) << c.content;
    EXPECT_EQ(exit.pattern, c.transition) << c.content;
  }
}

TEST(PageParser, CharacterReferences) {
  // Decoding either replaces a complete reference or leaves its text untouched. The names are
  // case-sensitive, so &AMP; stays, while the hexadecimal mark may be x or X. The limit of ten
  // counts everything after the ampersand: #00000065; is exactly ten characters and gives A, one
  // more zero makes eleven and nothing is decoded. In &&amp; the first ampersand starts no
  // reference and is kept, and the second is still decoded.
  const struct {
    const char* raw;
    const char* decoded;
  } cases[] = {
      {"a&amp;b&lt;&gt;&quot;&apos;", "a&b<>\"'"},
      {"&#65;&#x41;&#X41;&#0065;", "AAAA"},
      // Every Unicode character but NUL decodes, to its UTF-8; no character and no half of a
      // surrogate pair stays as it is.
      {"&#1;", "\x01"},
      {"&#255;&#xFF;&#xff;", "\xC3\xBF\xC3\xBF\xC3\xBF"},
      {"&#256;", "\xC4\x80"},
      {"&#x100;", "\xC4\x80"},
      {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
      {"&#x110000;", "&#x110000;"},
      {"&#xDFFF;", "&#xDFFF;"},
      {"&#0;", "&#0;"},
      {"&#x0;", "&#x0;"},
      {"&#9999999;", "&#9999999;"},
      {"&#;&#x;&#-1;&#1a;&#xg;", "&#;&#x;&#-1;&#1a;&#xg;"},
      // A reference's ';' is looked for within ten characters after its '&'.
      {"&#00000065;", "A"},
      {"&#000000065;", "&#000000065;"},
      {"&amp", "&amp"},
      {"&AMP;&nbsp;", "&AMP;&nbsp;"},
      {"&&amp;", "&&"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeCharacterReferences(c.raw), c.decoded) << c.raw;
}

TEST(PageParser, HugeDurationIsKeptAsANumber) {
  // 400 nines are close to 1e400, beyond the largest double of about 1.8e308. The check accepts
  // infinity as well as a value held at the maximum, but not a refusal or a wrapped number.
  const ExitTransition exit = ParseExitTransition("blendTrans(Duration=" + std::string(400, '9') + ")");
  EXPECT_EQ(exit.kind, ExitKind::Blend);
  EXPECT_GT(exit.durationSeconds, 1e300);
}

// One page and the exit it must yield. The html is a std::string because many rows join literals
// to the show's own meta elements; transition counts only in Reveal rows.
struct PageCase {
  const char* name;
  std::string html;
  ExitKind kind;
  int transition;
};

// These rows fix how the text is cut into tags before the content is read: a meta element inside a
// comment, script, title or end tag is not an element, and a tag without its closing bracket is
// dropped.
TEST(PageParser, WhereTheMetaElementIsFoundAndWhereNot) {
  // In the row with an unquoted blank, the value ends at that blank, leaving
  // revealTrans(Duration=3, without its parenthesis, hence no transition. An unclosed quote
  // swallows the closing bracket and the rest of the text, so the tag never ends. The script row
  // shows that </scrip does not end a script but </SCRIPT > does. A Page-Exit element with broken
  // content still counts as the first, so the good one after it is not used.
  const PageCase cases[] = {
      {"upper case, quoted",
       "<HTML><HEAD><META HTTP-EQUIV=\"PAGE-EXIT\" CONTENT=\"revealTrans(Duration=3,Transition=5)\">", ExitKind::Reveal,
       5},
      {"single quotes, blanks",
       "<meta  http-equiv = 'Page-Exit'\n content = ' revealTrans( Duration=3, transition=6 ) ' >", ExitKind::Reveal,
       6},
      {"self-closing", "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=8) />", ExitKind::Reveal,
       8},
      {"content first", "<meta content=blendTrans(Duration=3) http-equiv=Page-Exit>", ExitKind::Blend, 0},
      {"the first one counts", ChooseTransitionMeta(1) + ChooseTransitionMeta(2), ExitKind::Reveal, 1},
      {"the first attribute of a name counts",
       "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=3) content=blendTrans(Duration=3)>",
       ExitKind::Reveal, 3},
      {"other meta elements first",
       "<meta charset=utf-8><meta http-equiv=Page-Enter content=blendTrans(Duration=1)>" + ChooseTransitionMeta(4),
       ExitKind::Reveal, 4},
      {"character references", "<meta http-equiv=Page&#45;Exit content=\"revealTrans(Duration=3&#44;transition=9)\">",
       ExitKind::Reveal, 9},
      {"in a comment", "<!-- " + ChooseTransitionMeta(4) + " -->", ExitKind::None, 0},
      {"after an empty comment", "<!--> " + ChooseTransitionMeta(4), ExitKind::Reveal, 4},
      {"after an empty comment of three dashes", "<!---> " + ChooseTransitionMeta(4), ExitKind::Reveal, 4},
      {"in a script", "<script>document.write('" + ChooseTransitionMeta(4) + "')</script>", ExitKind::None, 0},
      {"after a script", "<script>if (a < b) x = '</scrip'</SCRIPT >" + ChooseTransitionMeta(4), ExitKind::Reveal, 4},
      {"in a title", "<title>" + ChooseTransitionMeta(4) + "</title>", ExitKind::None, 0},
      {"in an end tag", "</p " + ChooseTransitionMeta(4), ExitKind::None, 0},
      {"a broken first one hides the rest", "<meta http-equiv=Page-Exit content=wipe()>" + ChooseTransitionMeta(4),
       ExitKind::None, 0},
      {"unquoted with a blank", "<meta http-equiv=Page-Exit content=revealTrans(Duration=3, transition=4)>",
       ExitKind::None, 0},
      {"cut off", "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=4)", ExitKind::None, 0},
      {"unclosed quote", "<meta http-equiv=Page-Exit content=\"revealTrans(Duration=3,transition=4)>", ExitKind::None,
       0},
      {"no content", "<meta http-equiv=Page-Exit>", ExitKind::None, 0},
  };
  for (const PageCase& c : cases) {
    const ParsedPage page = ParsePage(c.html);
    EXPECT_EQ(page.exit.kind, c.kind) << c.name;
    // A blend's pattern is left unchecked here; ExitTransitionContents covers it.
    if (c.kind == ExitKind::Reveal) {
      EXPECT_EQ(page.exit.pattern, c.transition) << c.name;
    }
  }
}

TEST(PageParser, BodyColours) {
  // Six hexadecimal digits work with or without the '#', three only with it, each digit doubled:
  // #fa0 becomes FF AA 00. Colour names ignore case and surrounding blanks. A value that cannot be
  // read gives the default page colour, the same as a missing attribute, and a second body element
  // does not override the first.
  const struct {
    const char* body;
    uint32_t colour;
  } cases[] = {
      {"<body bgcolor=\"#000000\">", Rgb(0, 0, 0)},
      {"<body bgcolor=\"#1A2b3C\">", Rgb(0x1A, 0x2B, 0x3C)},
      {"<BODY BGCOLOR=#102030>", Rgb(0x10, 0x20, 0x30)},
      {"<body bgcolor=102030>", Rgb(0x10, 0x20, 0x30)},
      {"<body bgcolor='#fa0'>", Rgb(0xFF, 0xAA, 0x00)},
      {"<body bgcolor=\" Navy \">", Rgb(0, 0, 0x80)},
      {"<body>", kDefaultPageColour},
      {"", kDefaultPageColour},
      {"<body bgcolor=\"#12345\">", kDefaultPageColour},
      {"<body bgcolor=fa0>", kDefaultPageColour},  // three digits only after '#'
      {"<body bgcolor=\"#gg0000\">", kDefaultPageColour},
      {"<body bgcolor=\"\">", kDefaultPageColour},
      {"<body bgcolor=\"#00ff00\"><body bgcolor=\"#ff0000\">", Rgb(0, 0xFF, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePage(c.body).backgroundColour, c.colour) << c.body;
}

TEST(PageParser, LengthAttributes) {
  // The leading whole number counts and what follows is ignored, so 768px and 768.9 both give 768.
  // A percentage is the exception: it is no pixel length, however the number reads. Zero and
  // negative values give no length either, so a length that is present is positive. Numbers that
  // are too large are capped instead of refused, even when they would overflow an int.
  const struct {
    const char* value;
    std::optional<int> length;
  } cases[] = {
      {"768", 768},
      {" 768 ", 768},
      {"768px", 768},
      {"768.9", 768},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"100%", std::nullopt},
      {"50.5%", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"99999999999999999999", kMaxPageLength},
      {"1048577", kMaxPageLength},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePixelLength(c.value), c.length) << c.value;

  // The first table and the first cell each carry one unreadable size, and later elements offer a
  // readable one, to show whether gaps are filled from them.
  const ParsedPage page = ParsePage(
      "<table width=\"100%\" height=300><tr><td width=200 height=\"x\">"
      "</td><td width=999 height=999></td></tr></table><table width=5>");
  // The percentage leaves the width empty, and the second table's width=5 is not taken in its
  // place.
  EXPECT_FALSE(page.tableWidth);
  EXPECT_EQ(page.tableHeight, 300);
  EXPECT_EQ(page.cellWidth, 200);  // the first cell counts
  // The second cell's 999 does not fill in for height="x": the choice of the first cell holds for
  // both of its sizes.
  EXPECT_FALSE(page.cellHeight);
}

TEST(PageParser, ImageSizeAttributes) {
  // Only 100% sets a fill flag, with blanks around it allowed. Other sizes, such as 50% or 100
  // pixels, leave the flag off without costing the page its image.
  const struct {
    const char* img;
    bool fillHeight, fillWidth;
  } cases[] = {
      {"<img src=\"/p.jpg\" height=\"100%\">", true, false},
      {"<img src=\"/p.jpg\" width=\"100%\">", false, true},
      {"<IMG SRC=/p.jpg WIDTH=100% HEIGHT=' 100% '>", true, true},
      {"<img src=\"/p.jpg\">", false, false},
      {"<img src=\"/p.jpg\" height=\"50%\" width=\"100\">", false, false},
  };
  for (const auto& c : cases) {
    const ParsedPage page = ParsePage(c.img);
    // Stops the test when there is no image, because the lines below dereference the optional.
    ASSERT_TRUE(page.image) << c.img;
    EXPECT_EQ(page.image->path, "/p.jpg");
    EXPECT_EQ(page.image->fillHeight, c.fillHeight) << c.img;
    EXPECT_EQ(page.image->fillWidth, c.fillWidth) << c.img;
  }
}

TEST(PageParser, OnlyLocalImageFilesAreNamed) {
  // Expected path for one src, or nothing when it must not be opened. In a file: address with a
  // drive, slashes become backslashes, a '|' after the letter becomes ':', and query and fragment
  // are cut off. The checks apply to the decoded text: %5C%5Cserver turns into a server path and
  // is refused, as are %00, control characters up to %1F and a trailing blank, while %7F passes.
  // Device names are refused in any case, with an extension, before a trailing blank or as a
  // folder; COM and LPT count only with one digit from 1 to 9, so COM0 and com10 are plain files.
  const struct {
    const char* src;
    std::optional<std::string> path;
  } cases[] = {
      {R"(C:\users\x\Temp\ins1A2B.jpg)", R"(C:\users\x\Temp\ins1A2B.jpg)"},
      {R"(  C:\users\x\Temp\ins1A2B.jpg  )", R"(C:\users\x\Temp\ins1A2B.jpg)"},
      {"c:/users/x/a.jpg", "c:/users/x/a.jpg"},
      {"/tmp/dusk/a.jpg", "/tmp/dusk/a.jpg"},
      {"file:///C:/Users/x/Temp/a%20b.jpg", R"(C:\Users\x\Temp\a b.jpg)"},
      {"FILE:///C|/Users/x/a.jpg", R"(C:\Users\x\a.jpg)"},
      {"file://localhost/C:/x/a.jpg", R"(C:\x\a.jpg)"},
      {"file://C:/x/a.jpg", R"(C:\x\a.jpg)"},
      {"file:C:/x/a.jpg", R"(C:\x\a.jpg)"},
      {"file:///C:/x/a.jpg?query#fragment", R"(C:\x\a.jpg)"},
      {"file:///tmp/dusk/a.jpg", "/tmp/dusk/a.jpg"},
      {"file:///C:/x/100%25.jpg", R"(C:\x\100%.jpg)"},
      // Never the network, a device or something relative.
      {"http://example.com/a.jpg", std::nullopt},
      {"https://example.com/a.jpg", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"res://ieframe.dll/x.jpg", std::nullopt},
      {"ftp://x/a.jpg", std::nullopt},
      {R"(\\server\share\a.jpg)", std::nullopt},
      {"//server/share/a.jpg", std::nullopt},
      {R"(\/server\share\a.jpg)", std::nullopt},
      {R"(\\?\C:\x\a.jpg)", std::nullopt},
      {R"(\\.\PhysicalDrive0)", std::nullopt},
      {"file://server/share/a.jpg", std::nullopt},
      {"file:////server/share/a.jpg", std::nullopt},
      {"file:///%5C%5Cserver/share/a.jpg", std::nullopt},
      {"file:///C:/x/a.jpg%00.txt", std::nullopt},
      {"file:///C:/x/a.jpg%20", std::nullopt},
      {"file:///C:/x/a%0A.jpg", std::nullopt},
      {"file:///C:/x/a%1F.jpg", std::nullopt},
      {"file:///C:/x/a%7F.jpg", "C:\\x\\a\x7f.jpg"},
      {R"(C:\x\CON)", std::nullopt},
      {R"(C:\x\nul.jpg)", std::nullopt},
      {R"(C:\x\COM1.jpg)", std::nullopt},
      {R"(C:\lpt9 \a.jpg)", std::nullopt},
      {R"(C:\x\com10.jpg)", R"(C:\x\com10.jpg)"},
      {R"(C:\x\COM0.jpg)", R"(C:\x\COM0.jpg)"},
      {R"(C:\x\lpt0)", R"(C:\x\lpt0)"},
      {R"(C:\x\COM.jpg)", R"(C:\x\COM.jpg)"},
      {R"(C:\x\LPT1x.jpg)", R"(C:\x\LPT1x.jpg)"},
      {R"(C:\x\console.jpg)", R"(C:\x\console.jpg)"},
      {R"(C:\x\CONIN$)", std::nullopt},
      {R"(C:\x\conout$.jpg)", std::nullopt},
      {R"(C:\x\Clock$.jpg)", std::nullopt},
      {R"(C:\config$\a.jpg)", std::nullopt},
      {R"(C:\x\PRN.jpg)", std::nullopt},
      {R"(C:\x\aux)", std::nullopt},
      {R"(C:\x\LPT1.jpg)", std::nullopt},
      {"a.jpg", std::nullopt},
      {R"(Temp\a.jpg)", std::nullopt},
      {R"(\x\a.jpg)", std::nullopt},
      {"C:a.jpg", std::nullopt},
      {"", std::nullopt},
      {"file:", std::nullopt},
      {"file://", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocalImagePath(c.src), c.path) << c.src;
    // The same src goes through the whole parser: a refused path must leave the page without an
    // image, not with an empty path.
    const ParsedPage page = ParsePage(std::string("<img src=\"") + c.src + "\" height=\"100%\">");
    EXPECT_EQ(page.image.has_value(), c.path.has_value()) << c.src;
  }
  // Far above the limit; the two checks below pin the exact boundary.
  EXPECT_FALSE(LocalImagePath("C:\\" + std::string(40000, 'a')));
  // The longest path Windows opens at all, and one character more.
  EXPECT_TRUE(LocalImagePath("C:\\" + std::string(32764, 'a')));
  // The drive prefix counts towards the length: 3 + 32764 = 32767 characters pass, 3 + 32765 =
  // 32768 do not.
  EXPECT_FALSE(LocalImagePath("C:\\" + std::string(32765, 'a')));
}

// The page file writes a character its code page lacks as a reference: every Unicode character but
// NUL decodes to its UTF-8; anything that is no character stays as written.
TEST(PageParserImage, CharacterReferencesInTheSourceDecodeToUtf8) {
  // References are decoded once: &amp;amp; gives &amp; and is not read again, so a folder whose
  // real name contains that text keeps it. 20889 is U+5199, three bytes in UTF-8, and 128247 is
  // U+1F4F7, four bytes. 1114112 is one past the last code point, 1114111, so it stays as written.
  const std::pair<const char*, const char*> cases[] = {
      {R"(C:\Temp\&#20889;&#x771f;\a.jpg)", "C:\\Temp\\\xE5\x86\x99\xE7\x9C\x9F\\a.jpg"},
      {R"(C:\Zo&#235;\a.jpg)", "C:\\Zo\xC3\xAB\\a.jpg"},
      {R"(C:\&#128247;\a.jpg)", "C:\\\xF0\x9F\x93\xB7\\a.jpg"},
      {R"(C:\Tom &amp;amp; Jerry\a.jpg)", R"(C:\Tom &amp; Jerry\a.jpg)"},
      {R"(C:\&#xD800;&#1114112;&#;\a.jpg)", R"(C:\&#xD800;&#1114112;&#;\a.jpg)"},
  };
  for (const auto& [src, path] : cases) {
    const ParsedPage page = ParsePage(std::string("<img src=\"") + src + "\" height=\"100%\">");
    ASSERT_TRUE(page.image.has_value()) << src;
    EXPECT_EQ(page.image->path, path) << src;
  }
}

// The show's own folder may be a server share or use the \\?\ form (a redirected profile, a long
// temp path): its photographs are shown, and still nothing else on a server or a device.
TEST(PageParser, ServerAndLongFormPathsOnlyInTheShowsOwnFolder) {
  // The folder is matched without regard to case, with or without its closing backslash, and only
  // at a component boundary: Temp does not admit Temp2. What follows it must name something inside
  // by plain components, so empty ones, ones made of dots and blanks, and forward slashes are
  // refused, and device names remain closed. The file: spelling of a server path is refused even
  // when it points into the folder. A folder of just two backslashes admits nothing, since as a
  // prefix it would match every server.
  const struct {
    const char* folder;
    const char* src;
    bool accepted;
  } cases[] = {
      {R"(\\server\share\Temp\)", R"(\\server\share\Temp\ins1A2B.jpg)", true},
      {R"(\\server\share\Temp\)", R"(\\SERVER\Share\temp\ins1A2B.jpg)", true},
      {R"(\\server\share\Temp)", R"(\\server\share\Temp\ins1A2B.jpg)", true},
      {R"(\\?\C:\Users\x\Temp\)", R"(\\?\C:\Users\x\Temp\ins1A2B.jpg)", true},
      {R"(\\?\UNC\server\share\Temp\)", R"(\\?\UNC\server\share\Temp\ins1A2B.jpg)", true},
      // Outside the folder, or a step out of it.
      {R"(\\server\share\Temp\)", R"(\\server\share\a.jpg)", false},
      {R"(\\server\share\Temp\)", R"(\\server\share\Temp2\a.jpg)", false},
      {R"(\\server\share\Temp\)", R"(\\stranger\share\Temp\a.jpg)", false},
      {R"(\\server\share\Temp\)", R"(\\server\share\Temp\..\..\other\a.jpg)", false},
      {R"(\\server\share\Temp\)", R"(\\server\share\Temp\.\a.jpg)", false},
      {R"(\\server\share\Temp\)", R"(\\server\share\Temp\... \a.jpg)", false},
      {R"(\\server\share\Temp\)", R"(\\server\share\Temp\\a.jpg)", false},
      {R"(\\server\share\Temp\)", R"(\\server\share\Temp\)", false},
      {R"(\\server\share\Temp\)", R"(\\server\share\Temp/../a.jpg)", false},
      {R"(\\server\share\Temp\)", "//server/share/Temp/a.jpg", false},
      {R"(\\server\share\Temp\)", R"(\\server\share\Temp\nul.jpg)", false},
      {R"(\\server\share\Temp\)", "file://server/share/Temp/a.jpg", false},
      {R"(\\server\share\Temp\)", "file:////server/share/Temp/a.jpg", false},
      {R"(\\?\C:\Temp\)", R"(\\?\C:\Temp\..\Windows\a.jpg)", false},
      {R"(\\?\C:\Temp\)", R"(\\?\D:\Temp\a.jpg)", false},
      // The device namespace stays closed, even as the folder.
      {R"(\\.\C:\Temp\)", R"(\\.\C:\Temp\a.jpg)", false},
      // A folder on a drive admits no server path; its own drive paths pass as before.
      {R"(C:\Users\x\Temp\)", R"(\\server\share\Temp\a.jpg)", false},
      {R"(C:\Users\x\Temp\)", R"(C:\Users\x\Temp\a.jpg)", true},
      {"", R"(\\server\share\Temp\a.jpg)", false},
      {R"(\\)", R"(\\server\a.jpg)", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocalImagePath(c.src, c.folder).has_value(), c.accepted) << c.folder << " " << c.src;
    if (c.accepted) {
      // An accepted path comes back exactly as src spells it: the \\SERVER\Share row keeps its
      // capitals and does not take on the folder's spelling.
      EXPECT_EQ(*LocalImagePath(c.src, c.folder), c.src);
    }
    // ParsePage passes the folder on to the image check; without that the server rows marked as
    // accepted would yield no image here.
    const ParsedPage page = ParsePage(std::string("<img src=\"") + c.src + "\">", c.folder);
    EXPECT_EQ(page.image.has_value(), c.accepted) << c.folder << " " << c.src;
  }
}

// Windows reserves COM and LPT followed by a superscript 1, 2 or 3 just as it does with the plain
// digits, so such names must not be opened as files.
TEST(PageParser, SuperscriptDeviceNumbersAreDevices) {
  // The same three superscripts twice: as single Latin-1 bytes, then as two-byte UTF-8, because a
  // path may arrive in either form.
  for (const char* number : {"\xB9", "\xB2", "\xB3", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"}) {
    for (const char* device : {"COM", "lpt"}) {
      const std::string name = std::string(device) + number;
      EXPECT_FALSE(LocalImagePath(R"(C:\x\)" + name + ".jpg")) << name;
      EXPECT_FALSE(LocalImagePath(R"(C:\)" + name + R"(\a.jpg)")) << name;
      // The server folder is given as the show's own here, so the path would pass the folder test;
      // only the device name can cause the refusal.
      EXPECT_FALSE(LocalImagePath(R"(\\server\share\)" + name, R"(\\server\share\)")) << name;
    }
  }
  // Other superscripts and Latin-1 letters after COM name files.
  EXPECT_TRUE(LocalImagePath("C:\\x\\COM\xB4.jpg"));
  // C2 B4 shares its first byte with the UTF-8 superscripts, so the second byte has to be compared
  // too.
  EXPECT_TRUE(LocalImagePath("C:\\x\\COM\xC2\xB4.jpg"));
  // Two superscripts are no device number, just as com10 is none: exactly one character may follow
  // COM.
  EXPECT_TRUE(LocalImagePath("C:\\x\\COM\xB9\xB9.jpg"));
}

// The first img element settles the question: when its source is refused, the page has no image,
// and the local file in the second one is not used instead.
TEST(PageParser, FirstImageCountsEvenWhenRefused) {
  const ParsedPage page = ParsePage("<img src=\"http://example.com/a.jpg\"><img src=\"C:\\a.jpg\">");
  EXPECT_FALSE(page.image);
}

TEST(PageParser, EveryPrefixOfASlidePageParses) {
  const std::string html = BuildSlidePage(ChooseTransitionMeta(7), 1024, 768, kPhotoPath, SizeAttribute::Height);
  // The bound is inclusive, so the empty text and the complete page are both tried.
  for (size_t length = 0; length <= html.size(); ++length) {
    const ParsedPage page = ParsePage(std::string_view(html).substr(0, length));
    // Whatever a prefix yields is right: a tag cut off is dropped, never half-read.
    if (page.exit.kind != ExitKind::None) {
      // Nothing is demanded of a prefix that ends before the element is complete; a value is
      // compared only when there is one.
      EXPECT_EQ(page.exit.pattern, 7) << length;
    }
    if (page.cellWidth) {
      // A cut inside the number, after width=10 for example, would give 10 here if an unfinished
      // tag were read.
      EXPECT_EQ(*page.cellWidth, 1024) << length;
    }
    if (page.cellHeight) {
      EXPECT_EQ(*page.cellHeight, 768) << length;
    }
    if (page.image) {
      // A cut in the middle of the path must not name a shorter, different file.
      EXPECT_EQ(page.image->path, kPhotoPath) << length;
    }
  }
  // The checks in the loop would also pass if the parser found nothing at all; this one requires
  // the complete page to yield its image.
  EXPECT_TRUE(ParsePage(html).image);
}

TEST(PageParser, NulBytesAndHighBytesAreText) {
  std::string html = BuildSlidePage(ChooseTransitionMeta(7), 1024, 768, R"(C:\Users\J\xe9r\xf4me\Temp\ins1.jpg)",
                                    SizeAttribute::Height);
  // The length of 3 is needed because a string built from the bare literal would stop at the
  // leading NUL and insert nothing. The bytes go directly before the table, so the cell and the
  // image lie beyond them and are found only if parsing carries on past a NUL.
  html.insert(html.find("<table"), std::string("\0\xff\x80", 3));
  const ParsedPage page = ParsePage(html);
  EXPECT_EQ(page.exit.pattern, 7);
  EXPECT_EQ(page.cellWidth, 1024);
  ASSERT_TRUE(page.image);
}

// Inputs that make a naive parser rescan the rest of the text at every byte. They must finish
// (the test runner's time-out catches a quadratic parser) and yield nothing.
TEST(PageParser, PathologicalInputsStayLinear) {
  // About a million bytes. One pass takes an instant, whereas rescanning the rest at each byte
  // would cost on the order of 2^40, or 10^12, steps.
  const size_t n = 1 << 20;
  // Each entry is at least n bytes long and repeats a start that never gets its proper end. The
  // lambdas are called on the spot, so the array holds finished strings.
  const std::string inputs[] = {
      std::string(n, '<'),
      [&] {
        // Tags that never close: looking for the closing bracket from each '<' anew would run to
        // the end of the text every time.
        std::string s;
        while (s.size() < n) s += "<a ";
        return s;
      }(),
      [&] {
        // The same for comments, whose closing dashes never come.
        std::string s;
        while (s.size() < n) s += "<!--";
        return s;
      }(),
      [&] {
        // Each end tag breaks off one letter short, so a search for the end of the script keeps
        // meeting near matches and never succeeds.
        std::string s;
        while (s.size() < n) s += "<script></scrip";
        return s;
      }(),
      [&] {
        // No semicolon anywhere. The limit of ten characters after an ampersand keeps the search
        // short for each one; an unlimited search would run through the whole value.
        std::string s = "<img src=\"";
        while (s.size() < n) s += "&&&&#x";
        return s + "\">";
      }(),
      [&] {
        // The content is a complete call with its closing parenthesis, but its arguments are empty
        // names with empty values, so it has to be walked through and then rejected.
        std::string s = "<meta http-equiv=Page-Exit content=\"revealTrans(";
        while (s.size() < n) s += "=,";
        return s + ")\">";
      }(),
      [&] {
        // One unclosed tag with some 262,000 attributes of the same name. Since the first of a
        // name counts, comparing each with all earlier ones would be quadratic.
        std::string s = "<a";
        while (s.size() < n) s += " b=c";
        return s;
      }(),
      "<img src=\"" + std::string(n, 'a') + "\">",
  };
  for (const std::string& input : inputs) {
    const ParsedPage page = ParsePage(input);
    // Finishing is not enough: these inputs hold no valid exit and no absolute local path, so a
    // result here would mean that broken text was taken for an element.
    EXPECT_EQ(page.exit.kind, ExitKind::None);
    EXPECT_FALSE(page.image);
  }
}

}  // namespace
}  // namespace page_engine
