// The test voice's classes in the registry of the test prefix, where the
// engine and the window find them by name as the program finds SAPI's.
#pragma once

namespace orvalis::testvoice {

inline constexpr wchar_t TestVoiceProgId[] = L"Orvalis.TestVoice";
// Registered with no server behind it.
inline constexpr wchar_t UnservedProgId[] = L"Orvalis.UnservedVoice";

bool RunningUnderWine();

// Registers both classes: the test voice, served by its DLL from beside the
// caller, and the one without a server.
void RegisterTestVoices();

}  // namespace orvalis::testvoice
