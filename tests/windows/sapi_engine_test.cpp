// The SAPI engine against our own test voice, an unregistered class, and the
// voice Wine ships.
#include "windows/sapi_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "test_voice.h"
#include "windows/support/automation_error.h"
#include "windows/support/scoped_com.h"

namespace orvalis::windows_app {
namespace {

namespace tv = orvalis::testvoice;

constexpr wchar_t TestVoiceProgId[] = L"Orvalis.TestVoice";
constexpr wchar_t UnservedProgId[] = L"Orvalis.UnservedVoice";
// {5B0C6F0E-2D1A-4E0B-9C55-7A1D2F3E4B02}: registered with no server behind it.
constexpr wchar_t UnservedClassId[] = L"{5B0C6F0E-2D1A-4E0B-9C55-7A1D2F3E4B02}";

bool RunningUnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};

void SetKey(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    HKEY created = nullptr;
    // Windows merges the user's classes into HKCR; Wine's COM reads HKCR alone.
    const bool wine = RunningUnderWine();
    ASSERT_EQ(RegCreateKeyExW(wine ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER,
                              ((wine ? L"" : L"Software\\Classes\\") + path).c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &created, nullptr),
              ERROR_SUCCESS);
    const std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser> key(created);
    RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

std::wstring ServerPath() {
    // The DLL is linked in, so its module is already loaded from beside us.
    HMODULE module = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&TestVoiceRecord), &module);
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

// Registers both test classes in the test prefix.
void RegisterTestVoices() {
    wchar_t classId[40];
    StringFromGUID2(tv::ClassId, classId, 40);
    SetKey(TestVoiceProgId, nullptr, L"Orvalis test voice");
    SetKey(std::wstring(TestVoiceProgId) + L"\\CLSID", nullptr, classId);
    SetKey(std::wstring(L"CLSID\\") + classId + L"\\InprocServer32", nullptr, ServerPath());
    SetKey(std::wstring(L"CLSID\\") + classId + L"\\InprocServer32", L"ThreadingModel",
           L"Apartment");
    SetKey(std::wstring(UnservedProgId) + L"\\CLSID", nullptr, UnservedClassId);
    SetKey(std::wstring(L"CLSID\\") + UnservedClassId, nullptr, L"Orvalis voice without server");
}

class SapiEngineTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        com_ = std::make_unique<ScopedCom>();
        ASSERT_TRUE(com_->Started());
        RegisterTestVoices();
    }
    static void TearDownTestSuite() { com_.reset(); }
    static inline std::unique_ptr<ScopedCom> com_;

    void SetUp() override { *TestVoiceRecord() = tv::Record{}; }
    tv::Record& Record() { return *TestVoiceRecord(); }
};

std::wstring Wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

TEST_F(SapiEngineTest, SpeaksTheTextAsOneByReferenceBstrWithNothingElse) {
    const std::u16string text = u"Il \u00e9tait une fois \u00e0 No\u00ebl, \u0153uvre \U0001F600";
    SapiEngine engine(TestVoiceProgId);
    engine.Speak(text);

    ASSERT_EQ(Record().lookups.size(), 1u);
    EXPECT_EQ(Record().lookups[0].name, L"Speak");
    EXPECT_EQ(Record().lookups[0].names, 1u);
    EXPECT_EQ(Record().lookups[0].locale, GetThreadLocale());
    ASSERT_EQ(Record().calls.size(), 1u);
    const tv::Call& call = Record().calls[0];
    EXPECT_EQ(call.member, tv::SpeakId);
    EXPECT_TRUE(call.iidNull);
    EXPECT_EQ(call.locale, 0u);
    EXPECT_EQ(call.flags, DISPATCH_METHOD);
    EXPECT_EQ(call.arguments, 1u);
    EXPECT_EQ(call.namedArguments, 0u);
    EXPECT_EQ(call.argumentType, VT_BYREF | VT_VARIANT);
    EXPECT_EQ(call.valueType, VT_BSTR);
    EXPECT_FALSE(call.nullText);
    EXPECT_EQ(call.text, Wide(text));
    EXPECT_FALSE(call.wantsResult);
    EXPECT_TRUE(call.hasExceptionRecord);
    EXPECT_FALSE(call.wantsArgumentError);
}

TEST_F(SapiEngineTest, AnEmptyTextIsTheNullString) {
    SapiEngine engine(TestVoiceProgId);
    engine.Speak(u"");
    ASSERT_EQ(Record().calls.size(), 1u);
    EXPECT_EQ(Record().calls[0].valueType, VT_BSTR);
    EXPECT_TRUE(Record().calls[0].nullText);
}

TEST_F(SapiEngineTest, LooksTheNameUpForEverySpeakAndReleasesTheVoiceWhenDone) {
    {
        SapiEngine engine(TestVoiceProgId);
        EXPECT_EQ(Record().liveObjects, 1);
        engine.Speak(u"un");
        engine.Speak(u"deux");
    }
    EXPECT_EQ(Record().lookups.size(), 2u);
    ASSERT_EQ(Record().calls.size(), 2u);
    EXPECT_EQ(Record().calls[1].text, L"deux");
    EXPECT_EQ(Record().liveObjects, 0);
}

struct FailureCase {
    const char* name;
    tv::Behaviour behaviour;
    HRESULT code;
    std::string message;
    std::string source;
    std::string helpFile;
    size_t invokes;
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

const std::string EngineDescription = Utf8FromBstr(tv::Description);

class SapiEngineFailureTest : public SapiEngineTest,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SapiEngineFailureTest, RaisesTheAutomationErrorWithItsText) {
    const FailureCase& expected = GetParam();
    SapiEngine engine(TestVoiceProgId);
    Record().behaviour = expected.behaviour;
    try {
        engine.Speak(u"Bonjour");
        FAIL() << "no error raised";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Code(), expected.code);
        EXPECT_EQ(error.what(), expected.message);
        EXPECT_EQ(error.Source(), expected.source);
        EXPECT_EQ(error.HelpFile(), expected.helpFile);
    }
    EXPECT_EQ(Record().lookups.size(), 1u);
    EXPECT_EQ(Record().calls.size(), expected.invokes);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFailure, SapiEngineFailureTest,
    ::testing::Values(FailureCase{"UnknownName", tv::Behaviour::UnknownName, DISP_E_UNKNOWNNAME,
                                  "Method 'Speak' is not supported by automation object", "", "",
                                  0},
                      FailureCase{"LookupFails", tv::Behaviour::LookupFails, E_OUTOFMEMORY,
                                  SystemMessage(E_OUTOFMEMORY), "", "", 0},
                      FailureCase{"RaiseWithDescription", tv::Behaviour::RaiseWithDescription,
                                  tv::EngineStatus, EngineDescription, "Orvalis.TestVoice",
                                  "voix.chm", 1},
                      FailureCase{"RaiseWithoutDescription", tv::Behaviour::RaiseWithoutDescription,
                                  tv::EngineStatus, SystemMessage(tv::EngineStatus),
                                  "Orvalis.TestVoice", "voix.chm", 1},
                      FailureCase{"RaiseDeferred", tv::Behaviour::RaiseDeferred, tv::EngineStatus,
                                  EngineDescription, "Orvalis.TestVoice", "voix.chm", 1},
                      FailureCase{"InvokeFails", tv::Behaviour::InvokeFails, E_FAIL,
                                  SystemMessage(E_FAIL), "", "", 1},
                      FailureCase{"InvokeSucceedsFalse", tv::Behaviour::InvokeSucceedsFalse,
                                  S_FALSE, SystemMessage(S_FALSE), "", "", 1}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(SapiEngineTest, TheSystemTextIsTheSystemsOwn) {
    EXPECT_EQ(SystemMessage(E_FAIL).find('\n'), std::string::npos);
    EXPECT_FALSE(SystemMessage(E_FAIL).empty());
    EXPECT_EQ(SystemMessage(static_cast<HRESULT>(0xA0BC1234)), "OLE error A0BC1234");
}

struct CreationCase {
    const char* name;
    const wchar_t* progId;
    HRESULT code;
};

void PrintTo(const CreationCase& creation, std::ostream* out) {
    *out << creation.name;
}

class SapiEngineCreationTest : public SapiEngineTest,
                               public ::testing::WithParamInterface<CreationCase> {};

TEST_P(SapiEngineCreationTest, ACreationThatFailsRaisesTheCodeAndItsText) {
    try {
        SapiEngine engine(GetParam().progId);
        FAIL() << "created";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Code(), GetParam().code);
        EXPECT_EQ(error.what(), SystemMessage(GetParam().code));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCause, SapiEngineCreationTest,
    ::testing::Values(CreationCase{"NotRegistered", L"Orvalis.NoSuchVoice", CO_E_CLASSSTRING},
                      CreationCase{"NoServer", UnservedProgId, REGDB_E_CLASSNOTREG}),
    [](const ::testing::TestParamInfo<CreationCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(SapiEngineTest, WinesOwnVoiceIsCreatedButCannotSpeak) {
    if (!RunningUnderWine()) GTEST_SKIP() << "a real voice would speak here";
    SapiEngine engine;
    try {
        engine.Speak(u"Bonjour");
        FAIL() << "Wine's voice spoke";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Code(), E_NOTIMPL);
        EXPECT_EQ(error.what(), SystemMessage(E_NOTIMPL));
    }
}

}  // namespace
}  // namespace orvalis::windows_app
