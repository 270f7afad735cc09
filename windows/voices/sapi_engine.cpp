/*
 * Drives an automation object through IDispatch and turns failing codes into AutomationError. The
 * constructor creates the object; Speak then looks up the method, wraps the text in a variant and
 * invokes it. An exception reported by the object keeps its own description, source and help file,
 * while another failure of the call gets the system's text.
 */
#include "sapi_engine.h"

#include <memory>
#include <string>

#include "voice_thread.h"
#include "windows/messages/messages.h"
#include "windows/support/automation_error.h"
#include "windows/support/automation_values.h"

namespace orvalis::windows_app {
namespace {

// GetIDsOfNames takes the name through a non-const pointer.
wchar_t SpeakName[] = L"Speak";

DISPID SpeakDispId(IDispatch& voice) {
    LPOLESTR names[] = {SpeakName};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT result = voice.GetIDsOfNames(IID_NULL, names, 1, GetThreadLocale(), &id);
    // Tested before FAILED, since this is a failure code too and would otherwise get the system's
    // general text.
    if (result == DISP_E_UNKNOWNNAME) throw AutomationError(result, messages::SpeakNotSupported());
    if (FAILED(result)) ThrowAutomationError(result);
    return id;
}

[[noreturn]] void ThrowEngineException(ExceptionRecord& record) {
    // A server may leave the strings and codes to its deferred callback, so this must run before
    // the record is read.
    record.Complete();
    const EXCEPINFO& info = *record.Get();
    // Exactly one of the two codes is set; the 16-bit one is the older form.
    const HRESULT status = info.scode != 0 ? info.scode : static_cast<HRESULT>(info.wCode);
    std::string message = Utf8FromBstr(info.bstrDescription);
    if (message.empty()) message = SystemMessage(status);
    throw AutomationError(status, message, Utf8FromBstr(info.bstrSource),
                          Utf8FromBstr(info.bstrHelpFile));
}

}  // namespace

SapiEngine::SapiEngine(const std::wstring& progId) {
    CLSID classId{};
    HRESULT result = CLSIDFromProgID(progId.c_str(), &classId);
    if (FAILED(result)) ThrowAutomationError(result);
    result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IID_IDispatch, reinterpret_cast<void**>(voice_.GetAddressOf()));
    if (FAILED(result)) ThrowAutomationError(result);
}

void SapiEngine::Speak(const std::string& text) {
    const DISPID speak = SpeakDispId(*voice_.Get());

    UniqueVariant value(text);
    VARIANT argument;
    VariantInit(&argument);
    // `argument` only points at `value`, which owns the string and must outlive the Invoke;
    // `argument` itself is therefore not cleared.
    argument.vt = VT_BYREF | VT_VARIANT;
    argument.pvarVal = value.Get();
    DISPPARAMS parameters{&argument, nullptr, 1, 0};

    ExceptionRecord exception;
    const HRESULT result = voice_->Invoke(speak, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr,
                                          exception.Get(), nullptr);
    if (result == DISP_E_EXCEPTION) ThrowEngineException(exception);
    // Stricter than FAILED: a success code such as S_FALSE raises as well.
    if (result != S_OK) ThrowAutomationError(result);
}

VoiceFactory SapiVoiceFactory(std::wstring progId) {
    // The inner lambda borrows `progId` by reference, which works because the VoiceThread
    // constructor waits until the engine is made or has failed.
    return [progId = std::move(progId)]() -> std::unique_ptr<BackgroundVoice> {
        return std::make_unique<VoiceThread>(
            [&progId] { return std::make_unique<SapiEngine>(progId); });
    };
}

}  // namespace orvalis::windows_app
