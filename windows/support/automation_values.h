// Owners for the automation values the engine hands to a voice and gets back
// from it: a variant holding a text, and an exception record with its strings.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include <string_view>

namespace orvalis::windows_app {

// A VARIANT that is cleared (and so frees what it holds) when it goes.
class UniqueVariant {
  public:
    UniqueVariant() { VariantInit(&value_); }
    // A BSTR variant holding the UTF-8 `text`, converted as the window's texts
    // are (wide_text.h); an empty text is the null BSTR, which is how
    // automation writes an empty string.
    explicit UniqueVariant(std::string_view text);
    ~UniqueVariant() { VariantClear(&value_); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;

    VARIANT* Get() { return &value_; }

  private:
    VARIANT value_;
};

// The EXCEPINFO an Invoke may fill, with its three strings freed afterwards.
class ExceptionRecord {
  public:
    ExceptionRecord() = default;
    ~ExceptionRecord();
    ExceptionRecord(const ExceptionRecord&) = delete;
    ExceptionRecord& operator=(const ExceptionRecord&) = delete;

    EXCEPINFO* Get() { return &info_; }
    // Lets a server that fills the record late do so now.
    void Complete();

  private:
    EXCEPINFO info_{};
};

}  // namespace orvalis::windows_app
