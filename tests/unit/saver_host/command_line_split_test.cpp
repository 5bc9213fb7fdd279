// Splitting a whole command line into words, the program's name first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_line_printable.h"
#include "saver_host/command_line_split.h"

namespace saver_host {
namespace {

struct SplitCase {
  std::string commandLine;
  std::vector<std::string> words;
};

std::ostream& operator<<(std::ostream& os, const SplitCase& c) {
  return os << '[' << PrintableCommandLine(c.commandLine) << ']';
}

class CommandLineSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, GivesTheWords) { EXPECT_EQ(SplitCommandLine(GetParam().commandLine), GetParam().words); }

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineSplit,
    testing::Values(SplitCase{"", {}}, SplitCase{" \t\r\n", {}}, SplitCase{"d.scr", {"d.scr"}},
                    SplitCase{"d.scr /s", {"d.scr", "/s"}},
                    SplitCase{"  d.scr   /p    1234  ", {"d.scr", "/p", "1234"}},
                    // Every character from 1 to 32 separates; 127 and the bytes above do not.
                    SplitCase{"d.scr\x01/p\x1f"
                              "1\t2\n3\r4\x0b"
                              "5",
                              {"d.scr", "/p", "1", "2", "3", "4", "5"}},
                    SplitCase{"d.scr a\x7f"
                              "b c\xa0\xff"
                              "d",
                              {"d.scr",
                               "a\x7f"
                               "b",
                               "c\xa0\xff"
                               "d"}},
                    // Quotes open stretches in which separators belong to the word; the quotes are dropped.
                    SplitCase{"\"C:\\Program Files\\d.scr\" /s", {"C:\\Program Files\\d.scr", "/s"}},
                    SplitCase{"d.scr a\"b c\"d e", {"d.scr", "ab cd", "e"}},
                    SplitCase{"d.scr \"a\"\"b\"", {"d.scr", "ab"}}, SplitCase{"d.scr \" \"", {"d.scr", " "}},
                    SplitCase{"d.scr \"a\tb\"", {"d.scr", "a\tb"}}, SplitCase{"d.scr x\"\"", {"d.scr", "x"}},
                    SplitCase{"d.scr a\"\"b", {"d.scr", "ab"}},
                    // An unclosed stretch runs to the end.
                    SplitCase{"d.scr /p \"12 34", {"d.scr", "/p", "12 34"}},
                    // Quote pairs in front of a word are skipped, however many and with blanks between them.
                    SplitCase{"d.scr \"\" /s", {"d.scr", "/s"}}, SplitCase{"d.scr \"\"  \"\"\t/s", {"d.scr", "/s"}},
                    SplitCase{"d.scr \"\"\"\"x", {"d.scr", "x"}}, SplitCase{"d.scr \"\"\"x y\"", {"d.scr", "x y"}},
                    // The list ends at the first empty word: a trailing pair or a lone quote.
                    SplitCase{"d.scr /c \"\"", {"d.scr", "/c"}}, SplitCase{"d.scr /c \"", {"d.scr", "/c"}},
                    // A NUL ends the text as it ends the process's command line.
                    SplitCase{std::string("d.scr /s\0 /p 1", 14), {"d.scr", "/s"}}));

}  // namespace
}  // namespace saver_host
