/*
 * Keeps a text in one form at a time: ConvertToUtf16 replaces stored UTF-8 for good, Utf8 converts
 * a copy.
 */
#include "speech.h"
#include "utf8.h"

namespace orvalis {

const std::u16string& SpeechText::ConvertToUtf16() {
    if (const auto* utf8 = std::get_if<std::string>(&value_)) value_ = DecodeUtf8(*utf8);
    return std::get<std::u16string>(value_);
}

std::string SpeechText::Utf8() const {
    if (const auto* utf8 = std::get_if<std::string>(&value_)) return *utf8;
    return EncodeUtf8(std::get<std::u16string>(value_));
}

}  // namespace orvalis
