#pragma once
// Splits a process command line into its words the way the screen-saver host expects them.

#include <string>
#include <string_view>
#include <vector>

namespace saver_host {

// Words of the whole command line, the program's own name first. Words are separated by runs of
// characters 1 to 32; a double quote opens a stretch (closed by the next one) in which those characters
// belong to the word, and the quotes are dropped; a pair of quotes at the start of a word is skipped,
// so an empty quoted word does not count. The list ends at the first empty word; a NUL ends the text.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace saver_host
