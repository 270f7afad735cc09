// Text between the program's UTF-8 and the platforms' UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

// UTF-8 to UTF-16. Each maximal malformed byte sequence becomes one U+FFFD and
// decoding goes on with the next byte, so no character after it is lost.
std::u16string DecodeUtf8(std::string_view utf8);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view utf16);

}  // namespace orvalis
