// A voice of our own for the engine tests: an in-process automation server
// whose "Speak" records every call and can be told to fail in each way a real
// voice can. The tests link its DLL and read the record directly.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#ifdef ORVALIS_TEST_VOICE_DLL
#define ORVALIS_TEST_VOICE_API __declspec(dllexport)
#else
#define ORVALIS_TEST_VOICE_API __declspec(dllimport)
#endif

namespace orvalis::testvoice {

// {5B0C6F0E-2D1A-4E0B-9C55-7A1D2F3E4B01}
inline constexpr CLSID ClassId = {
    0x5b0c6f0e, 0x2d1a, 0x4e0b, {0x9c, 0x55, 0x7a, 0x1d, 0x2f, 0x3e, 0x4b, 0x01}};
inline constexpr DISPID SpeakId = 7;

enum class Behaviour {
    Speak,                    // says it and returns S_OK
    UnknownName,              // GetIDsOfNames: DISP_E_UNKNOWNNAME
    LookupFails,              // GetIDsOfNames: E_OUTOFMEMORY
    RaiseWithDescription,     // Invoke: DISP_E_EXCEPTION with a description
    RaiseWithoutDescription,  // Invoke: DISP_E_EXCEPTION, status code only
    RaiseDeferred,            // Invoke: DISP_E_EXCEPTION filled in late
    InvokeFails,              // Invoke: E_FAIL
    InvokeSucceedsFalse,      // Invoke: S_FALSE, a success code that is not S_OK
};

// The time on the performance counter, in seconds: the same in every process.
inline double Seconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// What the server can say when it raises.
inline constexpr wchar_t Description[] = L"La voix est enrou\u00e9e";
inline constexpr wchar_t Source[] = L"Orvalis.TestVoice";
inline constexpr wchar_t HelpFile[] = L"voix.chm";
inline constexpr HRESULT EngineStatus = E_ACCESSDENIED;

struct Lookup {
    std::wstring name;
    UINT names = 0;
    LCID locale = 0;
};

struct Call {
    DISPID member = 0;
    bool iidNull = false;
    LCID locale = 0;
    WORD flags = 0;
    UINT arguments = 0;
    UINT namedArguments = 0;
    VARTYPE argumentType = VT_EMPTY;  // of the argument itself
    VARTYPE valueType = VT_EMPTY;     // of what it points to
    bool nullText = false;
    std::wstring text;
    bool wantsResult = false;
    bool hasExceptionRecord = false;
    bool wantsArgumentError = false;
    DWORD thread = 0;  // the caller's
    double startedAt = 0, endedAt = 0;
};

struct Record {
    Behaviour behaviour = Behaviour::Speak;
    std::vector<Lookup> lookups;
    std::vector<Call> calls;
    LONG liveObjects = 0;
    // A Speak that says its text takes this long, as a real voice would.
    DWORD speakMs = 0;
    // Run at the start of every call, given its index, before the call reads
    // `behaviour`: it may choose how this very call goes.
    std::function<void(std::size_t)> whileSpeaking;
    // The threads the last object was made and released on, and the kind of
    // apartment it was made in.
    DWORD createdOn = 0;
    DWORD releasedOn = 0;
    APTTYPE apartment = APTTYPE_CURRENT;
};

}  // namespace orvalis::testvoice

extern "C" ORVALIS_TEST_VOICE_API orvalis::testvoice::Record* TestVoiceRecord();
