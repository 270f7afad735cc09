/*
 * Converts between UTF-8 and UTF-16 and reports no errors: what is malformed comes out as U+FFFD.
 * Decoding reads a lead byte, adds the bits of its continuation bytes to a code point and writes
 * that as one or two units; encoding joins surrogate pairs first, then writes one to four bytes.
 */
#include "utf8.h"

#include <cstddef>

namespace orvalis {
namespace {

constexpr char16_t Replacement = 0xFFFD;

// The top two bits are 10, which is the range 0x80 to 0xBF.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // U+1F600 leaves 0xF600: its high ten bits, 0x3D, give 0xD83D and its low ten, 0x200, give
        // 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::u16string DecodeUtf8(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Length, first code point bits, and the range the second byte must lie in:
        // narrower second-byte ranges reject overlong forms, surrogates and > U+10FFFF.
        int length = 0;
        char32_t cp = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // A continuation byte with no lead, 0xC0, 0xC1, or 0xF5 and above: one byte, one
            // replacement.
            out.push_back(Replacement);
            ++i;
            continue;
        }
        // Consume the longest valid prefix; a broken sequence becomes one U+FFFD
        // and decoding resumes at the byte that broke it.
        std::size_t j = i + 1;
        bool complete = true;
        for (int n = 1; n < length; ++n, ++j) {
            if (j >= utf8.size()) {
                complete = false;
                break;
            }
            const auto byte = static_cast<unsigned char>(utf8[j]);
            const bool inRange = n == 1 ? byte >= low && byte <= high : IsContinuation(byte);
            if (!inRange) {
                complete = false;
                break;
            }
            // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC, the euro sign.
            cp = (cp << 6) | (byte & 0x3F);
        }
        if (complete) {
            AppendCodePoint(out, cp);
        } else {
            out.push_back(Replacement);
        }
        // At least one byte further on, so the loop ends. In E2 82 41 it stops at 41, which is
        // then decoded as "A".
        i = j;
    }
    return out;
}

std::string EncodeUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // A high surrogate counts as half of a pair only if a low one follows; at the end of the
        // text it is alone.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The extra step skips the
            // low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = Replacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace orvalis
