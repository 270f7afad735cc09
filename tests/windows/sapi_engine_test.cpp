// The SAPI engine against our own test voice, an unregistered class, and the
// voice Wine ships: called on the caller's thread, and as the program calls
// it, on a thread of its own.
#include "windows/voices/sapi_engine.h"

#include <gtest/gtest.h>
#include <sperror.h>

#include <ios>
#include <memory>
#include <string>
#include <tuple>

#include "test_voice.h"
#include "test_voice_registry.h"
#include "windows/support/automation_error.h"
#include "windows/support/scoped_com.h"
#include "windows/voices/voice_thread.h"

namespace orvalis::windows_app {
namespace {

namespace tv = orvalis::testvoice;

using tv::RegisterTestVoices;
using tv::RunningUnderWine;
using tv::TestVoiceProgId;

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

// How the engine is reached: made and called on this thread, or on its own.
struct Reach {
    const char* name;
    std::unique_ptr<SpeechEngine> (*make)(const wchar_t* progId);
};

void PrintTo(const Reach& reach, std::ostream* out) {
    *out << reach.name;
}

const Reach Reaches[] = {
    {"Here",
     [](const wchar_t* progId) -> std::unique_ptr<SpeechEngine> {
         return std::make_unique<SapiEngine>(progId);
     }},
    {"OnItsThread", [](const wchar_t* progId) { return SapiEngineFactory(progId)(); }},
};

class SapiEngineReachTest : public SapiEngineTest, public ::testing::WithParamInterface<Reach> {
  protected:
    std::unique_ptr<SpeechEngine> Make(const wchar_t* progId) { return GetParam().make(progId); }
};

INSTANTIATE_TEST_SUITE_P(BothWays, SapiEngineReachTest, ::testing::ValuesIn(Reaches),
                         [](const auto& info) { return std::string(info.param.name); });

std::wstring Wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

TEST_P(SapiEngineReachTest, SpeaksTheTextAsOneByReferenceBstrWithNothingElse) {
    const std::u16string text = u"Il \u00e9tait une fois \u00e0 No\u00ebl, \u0153uvre \U0001F600";
    Make(TestVoiceProgId)->Speak(text);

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

TEST_P(SapiEngineReachTest, AnEmptyTextIsTheNullString) {
    Make(TestVoiceProgId)->Speak(u"");
    ASSERT_EQ(Record().calls.size(), 1u);
    EXPECT_EQ(Record().calls[0].valueType, VT_BSTR);
    EXPECT_TRUE(Record().calls[0].nullText);
}

TEST_P(SapiEngineReachTest, LooksTheNameUpForEverySpeakAndReleasesTheVoiceWhenDone) {
    {
        const std::unique_ptr<SpeechEngine> engine = Make(TestVoiceProgId);
        EXPECT_EQ(Record().liveObjects, 1);
        engine->Speak(u"un");
        engine->Speak(u"deux");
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
                              public ::testing::WithParamInterface<std::tuple<Reach, FailureCase>> {
};

TEST_P(SapiEngineFailureTest, RaisesTheAutomationErrorWithItsText) {
    const FailureCase& expected = std::get<1>(GetParam());
    const std::unique_ptr<SpeechEngine> engine = std::get<0>(GetParam()).make(TestVoiceProgId);
    Record().behaviour = expected.behaviour;
    try {
        engine->Speak(u"Bonjour");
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
    ::testing::Combine(
        ::testing::ValuesIn(Reaches),
        ::testing::Values(
            FailureCase{"UnknownName", tv::Behaviour::UnknownName, DISP_E_UNKNOWNNAME,
                        "Method 'Speak' is not supported by automation object", "", "", 0},
            FailureCase{"LookupFails", tv::Behaviour::LookupFails, E_OUTOFMEMORY,
                        SystemMessage(E_OUTOFMEMORY), "", "", 0},
            FailureCase{"RaiseWithDescription", tv::Behaviour::RaiseWithDescription,
                        tv::EngineStatus, EngineDescription, "Orvalis.TestVoice", "voix.chm", 1},
            FailureCase{"RaiseWithoutDescription", tv::Behaviour::RaiseWithoutDescription,
                        tv::EngineStatus, SystemMessage(tv::EngineStatus), "Orvalis.TestVoice",
                        "voix.chm", 1},
            FailureCase{"RaiseDeferred", tv::Behaviour::RaiseDeferred, tv::EngineStatus,
                        EngineDescription, "Orvalis.TestVoice", "voix.chm", 1},
            FailureCase{"InvokeFails", tv::Behaviour::InvokeFails, E_FAIL, SystemMessage(E_FAIL),
                        "", "", 1},
            FailureCase{"InvokeSucceedsFalse", tv::Behaviour::InvokeSucceedsFalse, S_FALSE,
                        SystemMessage(S_FALSE), "", "", 1})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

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

class SapiEngineCreationTest
    : public SapiEngineTest,
      public ::testing::WithParamInterface<std::tuple<Reach, CreationCase>> {};

TEST_P(SapiEngineCreationTest, ACreationThatFailsRaisesTheCodeAndItsText) {
    const CreationCase& expected = std::get<1>(GetParam());
    try {
        std::get<0>(GetParam()).make(expected.progId);
        FAIL() << "created";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Code(), expected.code);
        EXPECT_EQ(error.what(), SystemMessage(expected.code));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCause, SapiEngineCreationTest,
    ::testing::Combine(
        ::testing::ValuesIn(Reaches),
        ::testing::Values(CreationCase{"NotRegistered", L"Orvalis.NoSuchVoice", CO_E_CLASSSTRING},
                          CreationCase{"NoServer", tv::UnservedProgId, REGDB_E_CLASSNOTREG})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST_P(SapiEngineReachTest, WinesOwnVoiceIsCreatedButCannotSpeak) {
    if (!RunningUnderWine()) GTEST_SKIP() << "a real voice would speak here";
    const std::unique_ptr<SpeechEngine> engine = Make(SpVoiceProgId);
    try {
        engine->Speak(u"Bonjour");
        FAIL() << "Wine's voice spoke";
    } catch (const AutomationError& error) {
        // It has no engine behind it: Wine 8 says so with E_NOTIMPL, Wine 10
        // with SPERR_NOT_FOUND.
        EXPECT_TRUE(error.Code() == E_NOTIMPL || error.Code() == SPERR_NOT_FOUND)
            << std::hex << error.Code();
        EXPECT_EQ(error.what(), SystemMessage(error.Code()));
    }
}

bool ThreadHasEnded(DWORD id) {
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
    if (thread == nullptr) return true;  // gone altogether
    const bool ended = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}

TEST_F(SapiEngineTest, TheProgramsVoiceLivesAndEndsOnAThreadOfItsOwnInAnApartmentOfItsOwn) {
    std::unique_ptr<SpeechEngine> engine = SapiEngineFactory(TestVoiceProgId)();
    engine->Speak(u"un");
    engine->Speak(u"deux");
    const DWORD voice = Record().createdOn;
    EXPECT_NE(voice, GetCurrentThreadId());
    EXPECT_EQ(Record().apartment, APTTYPE_STA) << "this thread's is the main one";
    ASSERT_EQ(Record().calls.size(), 2u);
    EXPECT_EQ(Record().calls[0].thread, voice);
    EXPECT_EQ(Record().calls[1].thread, voice);
    EXPECT_EQ(Record().lookups.size(), 2u);
    EXPECT_FALSE(ThreadHasEnded(voice));
    engine.reset();
    EXPECT_EQ(Record().liveObjects, 0);
    EXPECT_EQ(Record().releasedOn, voice);
    EXPECT_TRUE(ThreadHasEnded(voice));
}

}  // namespace
}  // namespace orvalis::windows_app
