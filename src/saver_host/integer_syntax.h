#pragma once
// The integer syntax window handles are written in on the command line.

#include <cstdint>
#include <optional>
#include <string_view>

namespace saver_host {

// Leading blanks (character 32 only), at most one sign, then decimal digits within the signed 32-bit
// range, or a hexadecimal prefix ($, X or 0X, either case) with at most eight significant hexadecimal
// digits taken as a 32-bit pattern ($FFFFFFFF is -1). A minus negates either form. Nothing may follow,
// not even a blank. Anything else, the empty text included, gives no value.
std::optional<int32_t> ParseInteger(std::string_view text);

}  // namespace saver_host
