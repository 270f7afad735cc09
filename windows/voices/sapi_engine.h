// The Windows speech engine: an automation voice reached by late binding
// through its IDispatch, speaking each text synchronously with "Speak".
#pragma once

#include <oaidl.h>
#include <windows.h>
#include <wrl/client.h>

#include <string>

#include "speech/speech.h"

namespace orvalis::windows_app {

inline constexpr wchar_t SpVoiceProgId[] = L"SAPI.SpVoice";

class SapiEngine final : public SpeechEngine {
  public:
    // Creates the object registered under `progId`; raises AutomationError with
    // the failing code when the class is unknown or cannot be created.
    explicit SapiEngine(const std::wstring& progId = SpVoiceProgId);

    // Looks "Speak" up anew and calls it with `text` (UTF-8, made a BSTR here)
    // as its one argument, no flags, so that it returns once the text has been
    // said.
    void Speak(const std::string& text) override;

  private:
    Microsoft::WRL::ComPtr<IDispatch> voice_;
};

// The factory a window gives its FormCreate: the voice on a thread of its own
// (voice_thread.h), made there and waited for.
VoiceFactory SapiVoiceFactory(std::wstring progId = SpVoiceProgId);

}  // namespace orvalis::windows_app
