// The test voice's server: one class factory and one IDispatch object.
#include "test_voice.h"

#include <oaidl.h>
#include <ole2.h>

#include <cwchar>

namespace orvalis::testvoice {
namespace {

// Implements an in-process COM server whose voice writes what is asked of it into one global
// record, which the tests read and set through TestVoiceRecord. DllGetClassObject hands out the
// static factory, and the factory creates a Voice; a caller then looks up Speak with GetIDsOfNames
// and passes the number it gets to Invoke. Both of these consult record.behaviour to choose
// between success and one particular failure. The counts of live voices and of locks decide what
// DllCanUnloadNow answers.
Record record;
LONG locks = 0;

class Voice final : public IDispatch {
  public:
    Voice() {
        InterlockedIncrement(&record.liveObjects);
        record.createdOn = GetCurrentThreadId();
        APTTYPEQUALIFIER qualifier;
        // The call fails on a thread where COM is not initialised; APTTYPE_CURRENT then marks the
        // apartment as unknown.
        if (FAILED(CoGetApartmentType(&record.apartment, &qualifier)))
            record.apartment = APTTYPE_CURRENT;
    }
    ~Voice() {
        InterlockedDecrement(&record.liveObjects);
        // The destructor runs inside the last Release, so this is the thread that made that call.
        record.releasedOn = GetCurrentThreadId();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid != IID_IUnknown && iid != IID_IDispatch) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local, because references_ is gone once the object has deleted itself.
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        // Recorded before any refusal, so that failed lookups show up too. A count of zero stores
        // an empty name instead of reading names[0].
        record.lookups.push_back({count > 0 ? names[0] : L"", count, locale});
        if (record.behaviour == Behaviour::UnknownName) return DISP_E_UNKNOWNNAME;
        if (record.behaviour == Behaviour::LookupFails) return E_OUTOFMEMORY;
        // Serves one name, whatever its case: "speak" finds SpeakId too, but a method name
        // followed by an argument name makes a count of 2 and is refused.
        if (count != 1 || _wcsicmp(names[0], L"Speak") != 0) return DISP_E_UNKNOWNNAME;
        ids[0] = SpeakId;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        Call call;
        call.member = member;
        call.iidNull = iid == IID_NULL;
        call.locale = locale;
        call.flags = flags;
        call.arguments = parameters->cArgs;
        call.namedArguments = parameters->cNamedArgs;
        if (parameters->cArgs > 0) {
            const VARIANT& argument = parameters->rgvarg[0];
            call.argumentType = argument.vt;
            // Looks through one level of reference. A VARIANT by reference that holds a BSTR gives
            // argumentType VT_BYREF | VT_VARIANT and valueType VT_BSTR; a BSTR passed directly
            // leaves valueType at VT_EMPTY and text empty.
            if (argument.vt == (VT_BYREF | VT_VARIANT) && argument.pvarVal != nullptr) {
                const VARIANT& value = *argument.pvarVal;
                call.valueType = value.vt;
                if (value.vt == VT_BSTR) {
                    // Automation treats a null BSTR as an empty string, so the flag is what tells
                    // it apart from an allocated empty one.
                    call.nullText = value.bstrVal == nullptr;
                    if (!call.nullText)
                        call.text.assign(value.bstrVal, SysStringLen(value.bstrVal));
                }
            }
        }
        call.wantsResult = result != nullptr;
        call.hasExceptionRecord = exception != nullptr;
        call.wantsArgumentError = argumentError != nullptr;
        call.thread = GetCurrentThreadId();
        call.startedAt = Seconds();
        record.calls.push_back(call);
        // An index and not a reference: should whileSpeaking lead to another Speak, its push_back
        // may move the calls elsewhere in memory.
        const std::size_t index = record.calls.size() - 1;
        if (record.whileSpeaking) record.whileSpeaking(index);

        switch (record.behaviour) {
            case Behaviour::RaiseWithDescription:
                Raise(*exception, Description);
                return DISP_E_EXCEPTION;
            case Behaviour::RaiseWithoutDescription:
                Raise(*exception, nullptr);
                return DISP_E_EXCEPTION;
            case Behaviour::RaiseDeferred:
                *exception = EXCEPINFO{};
                // Only the callback is filled in for now. The caller gets the source, description
                // and status by calling it, and Raise then overwrites the whole structure,
                // callback included.
                exception->pfnDeferredFillIn = [](EXCEPINFO* info) -> HRESULT {
                    Raise(*info, Description);
                    return S_OK;
                };
                return DISP_E_EXCEPTION;
            case Behaviour::InvokeFails:
                return E_FAIL;
            case Behaviour::InvokeSucceedsFalse:
                return S_FALSE;
            default:
                // UnknownName and LookupFails end up here as well, since they act on the lookup
                // alone.
                Say(index);
                return S_OK;
        }
    }

  private:
    // Takes the time a voice takes to say the text, synchronously as SAPI does.
    static void Say(std::size_t index) {
        // Counts from startedAt, so the time whileSpeaking took is part of the speech: with
        // speakMs at 500 and 200 ms already gone, the sleep is about 300 ms.
        const double start = record.calls[index].startedAt;
        const double left = start + record.speakMs / 1000.0 - Seconds();
        if (left > 0) Sleep(static_cast<DWORD>(left * 1000));
        record.calls[index].endedAt = Seconds();
    }

    static void Raise(EXCEPINFO& info, const wchar_t* description) {
        info = EXCEPINFO{};
        // The caller of Invoke owns these strings and frees them with SysFreeString, hence fresh
        // copies and not pointers to the constants.
        info.bstrSource = SysAllocString(Source);
        info.bstrDescription = description != nullptr ? SysAllocString(description) : nullptr;
        info.bstrHelpFile = SysAllocString(HelpFile);
        info.scode = EngineStatus;
    }

    // Starts at 1 for the creator, so that the object survives until CreateInstance has made its
    // query.
    LONG references_ = 1;
};

class Factory final : public IClassFactory {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // The factory is a static object: counting its references would be noise.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        *out = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        Voice* voice = new Voice();
        const HRESULT result = voice->QueryInterface(iid, out);
        // Gives back the creator's reference. After a successful query the caller's one remains;
        // after a refused interface the count reaches 0 and the voice deletes itself.
        voice->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            InterlockedIncrement(&locks);
        else
            InterlockedDecrement(&locks);
        return S_OK;
    }
};

Factory factory;

}  // namespace
}  // namespace orvalis::testvoice

extern "C" {

ORVALIS_TEST_VOICE_API orvalis::testvoice::Record* TestVoiceRecord() {
    return &orvalis::testvoice::record;
}

__declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid,
                                                               void** out) {
    if (classId != orvalis::testvoice::ClassId) {
        *out = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return orvalis::testvoice::factory.QueryInterface(iid, out);
}

__declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    using namespace orvalis::testvoice;
    return record.liveObjects == 0 && locks == 0 ? S_OK : S_FALSE;
}
}
