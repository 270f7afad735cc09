// The SAPI engine against our own test voice, an unregistered class, and the
// voice Wine ships: called on the caller's thread, and as the program calls
// it, on a thread of its own; and that thread's beginnings, ends and going.
#include "windows/voices/sapi_engine.h"

#include <gtest/gtest.h>
#include <sperror.h>

#include <atomic>
#include <exception>
#include <future>
#include <ios>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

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
using tv::Seconds;
using tv::TestVoiceProgId;

// Opened for SYNCHRONIZE alone and waited on with a zero timeout, so this polls and does not
// block. A thread's handle becomes signalled when the thread ends, and an ended thread can still
// be opened by id while some handle to it remains, which is why both outcomes count as ended.
bool ThreadHasEnded(DWORD id) {
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
    if (thread == nullptr) return true;  // gone altogether
    const bool ended = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}

// Waits up to `ms` for the thread to end; whether it did.
bool ThreadEnds(DWORD id, DWORD ms) {
    // Dividing by 1000.0 keeps the fraction: 250 ms gives 0.25 s, where an integer division would
    // give 0.
    const double until = Seconds() + ms / 1000.0;
    while (!ThreadHasEnded(id) && Seconds() < until) Sleep(1);
    // Looked at once more after the loop, so that a thread that ended during the last Sleep still
    // counts although the time is up.
    return ThreadHasEnded(id);
}

// The program's voice as an engine: each text handed over and its end waited
// for, what failed raised.
class WaitedVoice final : public SpeechEngine {
  public:
    explicit WaitedVoice(std::unique_ptr<BackgroundVoice> voice) : voice_(std::move(voice)) {}

    void Speak(const std::string& text) override {
        std::promise<std::exception_ptr> told;
        std::future<std::exception_ptr> end = told.get_future();
        // The callback holds `told` by reference and runs on the voice's thread, so Speak must not
        // return before it has been called; the wait in end.get() ensures that.
        voice_->Begin(text, [&told](std::exception_ptr failure) { told.set_value(failure); });
        // A null pointer means the text ended well. Rethrowing here moves the failure to the
        // caller's thread, so a test catches the same AutomationError whichever way the engine is
        // reached.
        if (const std::exception_ptr failure = end.get()) std::rethrow_exception(failure);
    }

  private:
    std::unique_ptr<BackgroundVoice> voice_;
};

class SapiEngineTest : public ::testing::Test {
  protected:
    // Run by GoogleTest once for each suite built on this fixture. A failed ASSERT returns from
    // this function, so the voices are registered only once COM has started.
    static void SetUpTestSuite() {
        com_ = std::make_unique<ScopedCom>();
        ASSERT_TRUE(com_->Started());
        RegisterTestVoices();
    }
    static void TearDownTestSuite() { com_.reset(); }
    // One pointer shared by the derived suites. They run one after the other, each filling it at
    // its start and emptying it at its end, on the test's main thread.
    static inline std::unique_ptr<ScopedCom> com_;

    // The record outlives a test, so it is cleared before each one; otherwise a behaviour, a delay
    // or the calls left by one test would show in the next.
    void SetUp() override { *TestVoiceRecord() = tv::Record{}; }
    tv::Record& Record() { return *TestVoiceRecord(); }
};

// How the engine is reached: made and called on this thread, or on its own.
struct Reach {
    const char* name;
    // A plain function pointer, so the lambdas given for it below cannot capture anything; what
    // they need must come in through `progId`.
    std::unique_ptr<SpeechEngine> (*make)(const wchar_t* progId);
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter, where it
// would otherwise dump the struct's bytes.
void PrintTo(const Reach& reach, std::ostream* out) {
    *out << reach.name;
}

const Reach Reaches[] = {
    {"Here",
     [](const wchar_t* progId) -> std::unique_ptr<SpeechEngine> {
         return std::make_unique<SapiEngine>(progId);
     }},
    {"OnItsThread",
     [](const wchar_t* progId) -> std::unique_ptr<SpeechEngine> {
         // The factory is called at once, so a voice that cannot be made raises its error out of
         // `make`, as the direct construction does. The creation tests rely on this for both ways.
         return std::make_unique<WaitedVoice>(SapiVoiceFactory(progId)());
     }},
};

class SapiEngineReachTest : public SapiEngineTest, public ::testing::WithParamInterface<Reach> {
  protected:
    std::unique_ptr<SpeechEngine> Make(const wchar_t* progId) { return GetParam().make(progId); }
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(BothWays, SapiEngineReachTest, ::testing::ValuesIn(Reaches),
                         [](const auto& info) { return std::string(info.param.name); });

// Copies unit by unit, which is right only because wchar_t is 16 bits on Windows: a surrogate pair
// stays a pair.
std::wstring Wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

// The UTF-8 text, each character of it once in the BSTR: two bytes, three,
// four (a pair of UTF-16 units), and an ill-formed byte as U+FFFD.
TEST_P(SapiEngineReachTest, SpeaksTheTextAsOneByReferenceBstrWithNothingElse) {
    // The engine is a temporary, destroyed at the end of this statement, so the record is read
    // after the voice has gone. In the literal, a hex escape takes in every hex digit that follows
    // it, so no escape may be directly followed by a digit or a letter from a to f.
    Make(TestVoiceProgId)
        ->Speak(
            "Il \xC3\xA9tait une fois \xC3\xA0 No\xC3\xABl, \xC5\x93uvre \xF0\x9F\x98\x80 \xFF!");

    // An ASSERT and not an EXPECT, since the lines after it index the vector.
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
    // Two types are checked: the argument is a VARIANT that points to another VARIANT, and the
    // inner one holds the BSTR.
    EXPECT_EQ(call.argumentType, VT_BYREF | VT_VARIANT);
    EXPECT_EQ(call.valueType, VT_BSTR);
    EXPECT_FALSE(call.nullText);
    // The four bytes F0 9F 98 80 are U+1F600, which arrives as the two units D83D DE00; the lone
    // byte FF arrives as the single unit FFFD.
    EXPECT_EQ(call.text,
              Wide(u"Il \u00e9tait une fois \u00e0 No\u00ebl, \u0153uvre \U0001F600 \uFFFD!"));
    EXPECT_FALSE(call.wantsResult);
    EXPECT_TRUE(call.hasExceptionRecord);
    EXPECT_FALSE(call.wantsArgumentError);
}

TEST_P(SapiEngineReachTest, AnEmptyTextIsTheNullString) {
    Make(TestVoiceProgId)->Speak("");
    ASSERT_EQ(Record().calls.size(), 1u);
    EXPECT_EQ(Record().calls[0].valueType, VT_BSTR);
    // By COM's convention a null BSTR and one of length zero mean the same text, so the voice
    // notes which of the two it was given.
    EXPECT_TRUE(Record().calls[0].nullText);
}

TEST_P(SapiEngineReachTest, LooksTheNameUpForEverySpeakAndReleasesTheVoiceWhenDone) {
    {
        const std::unique_ptr<SpeechEngine> engine = Make(TestVoiceProgId);
        // Already one object before any Speak: the voice is made with the engine, not at the first
        // text.
        EXPECT_EQ(Record().liveObjects, 1);
        engine->Speak("un");
        engine->Speak("deux");
    }
    // Counted after the block has destroyed the engine. Two lookups for two texts show that the
    // member's id is not kept from one Speak to the next.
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
    // How many times Invoke is reached: 0 when the name's lookup has already failed, otherwise 1,
    // so a failed call is not tried again.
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
    // Set once the engine exists, so that the creation succeeds and only the Speak below meets the
    // failure.
    Record().behaviour = expected.behaviour;
    try {
        engine->Speak("Bonjour");
        FAIL() << "no error raised";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Code(), expected.code);
        // The expected side is a std::string, so this compares the characters and not two
        // pointers.
        EXPECT_EQ(error.what(), expected.message);
        EXPECT_EQ(error.Source(), expected.source);
        EXPECT_EQ(error.HelpFile(), expected.helpFile);
    }
    EXPECT_EQ(Record().lookups.size(), 1u);
    EXPECT_EQ(Record().calls.size(), expected.invokes);
}

// Two ways of reaching the engine by seven failures give 14 tests. When the voice raises an
// exception record, the code expected is the record's own status, not the general one Invoke
// returns. S_FALSE passes SUCCEEDED, yet it is expected as an error too: only S_OK counts as
// spoken.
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
    // Windows ends its message texts with a line break, which must be gone from the text shown.
    EXPECT_EQ(SystemMessage(E_FAIL).find('\n'), std::string::npos);
    EXPECT_FALSE(SystemMessage(E_FAIL).empty());
    // A code the system has no text for falls back to its eight hex digits. The cast is needed
    // because the value is above the largest positive HRESULT.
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

// The two causes fail at different steps: with NotRegistered the name leads to no class, while
// with NoServer the name is known but nothing serves its class. Both must raise in `make`, before
// any text is given.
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
    // Made outside the try, so a failure to create the voice fails the test instead of being taken
    // for the failure to speak.
    const std::unique_ptr<SpeechEngine> engine = Make(SpVoiceProgId);
    try {
        engine->Speak("Bonjour");
        FAIL() << "Wine's voice spoke";
    } catch (const AutomationError& error) {
        // It has no engine behind it: Wine 8 says so with E_NOTIMPL, Wine 10
        // with SPERR_NOT_FOUND.
        EXPECT_TRUE(error.Code() == E_NOTIMPL || error.Code() == SPERR_NOT_FOUND)
            << std::hex << error.Code();
        EXPECT_EQ(error.what(), SystemMessage(error.Code()));
    }
}

TEST_F(SapiEngineTest, TheProgramsVoiceLivesAndEndsOnAThreadOfItsOwnInAnApartmentOfItsOwn) {
    std::unique_ptr<SpeechEngine> engine =
        std::make_unique<WaitedVoice>(SapiVoiceFactory(TestVoiceProgId)());
    engine->Speak("un");
    engine->Speak("deux");
    const DWORD voice = Record().createdOn;
    EXPECT_NE(voice, GetCurrentThreadId());
    // This thread started COM first, so its apartment is the main one and would be reported as
    // APTTYPE_MAINSTA; plain APTTYPE_STA shows a different apartment.
    EXPECT_EQ(Record().apartment, APTTYPE_STA) << "this thread's is the main one";
    ASSERT_EQ(Record().calls.size(), 2u);
    EXPECT_EQ(Record().calls[0].thread, voice);
    EXPECT_EQ(Record().calls[1].thread, voice);
    EXPECT_EQ(Record().lookups.size(), 2u);
    // The thread outlives its texts: it is still there after two of them and ends only with the
    // engine.
    EXPECT_FALSE(ThreadHasEnded(voice));
    engine.reset();
    EXPECT_EQ(Record().liveObjects, 0);
    EXPECT_EQ(Record().releasedOn, voice);
    EXPECT_TRUE(ThreadHasEnded(voice));
}

}  // namespace
}  // namespace orvalis::windows_app

namespace orvalis::windows_app {
namespace {

TEST_F(SapiEngineTest, ATextIsBegunAtOnceAndItsEndToldFromTheVoicesThread) {
    Record().speakMs = 300;
    const std::unique_ptr<BackgroundVoice> voice = SapiVoiceFactory(TestVoiceProgId)();
    std::promise<DWORD> toldOn;
    std::future<DWORD> told = toldOn.get_future();
    std::exception_ptr failure;
    const double begun = Seconds();
    // `failure` is written before the promise is set, so once told.get() has returned, this thread
    // may read it without a lock.
    voice->Begin("trois heure", [&](const std::exception_ptr& end) {
        failure = end;
        toldOn.set_value(GetCurrentThreadId());
    });
    EXPECT_LT(Seconds() - begun, 0.1) << "Begin waited for the text";
    const DWORD thread = told.get();
    // The text lasts 300 ms; the 10 ms of slack allows for the coarseness of the timers.
    EXPECT_GE(Seconds() - begun, 0.29);
    EXPECT_EQ(failure, nullptr);
    ASSERT_EQ(Record().calls.size(), 1u);
    EXPECT_EQ(Record().calls[0].text, L"trois heure");
    EXPECT_EQ(thread, Record().calls[0].thread);
    EXPECT_NE(thread, GetCurrentThreadId());
}

// The caller's messages are not handled while the voice is made: the window's
// handlers cannot run before FormCreate has returned.
TEST_F(SapiEngineTest, MakingTheVoiceHandlesNoneOfTheCallersMessages) {
    constexpr UINT Pending = WM_APP + 7;
    // A message for the thread, belonging to no window: had a message loop run while the voice was
    // made, it would have taken this one off the queue for good.
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), Pending, 0, 0));
    const std::unique_ptr<BackgroundVoice> voice = SapiVoiceFactory(TestVoiceProgId)();
    MSG message;
    // Finding it proves that it was left alone, and PM_REMOVE keeps it from staying in the queue
    // for later tests.
    EXPECT_TRUE(PeekMessageW(&message, nullptr, Pending, Pending, PM_REMOVE));
}

TEST_F(SapiEngineTest, DestroyedMidTextItReturnsAtOnceTellsNoEndAndItsThreadEndsOnItsOwn) {
    Record().speakMs = 1000;
    std::unique_ptr<BackgroundVoice> voice = SapiVoiceFactory(TestVoiceProgId)();
    std::atomic<int> ends = 0;
    voice->Begin("quatorze heure", [&ends](const std::exception_ptr&) { ++ends; });
    // Queued behind the first text, which lasts a second, so it is still waiting when the voice is
    // destroyed.
    voice->Begin("cinq minute", [&ends](const std::exception_ptr&) { ++ends; });
    // The voice must be caught in mid-text, so the test waits until the first call is recorded,
    // for 5 s at most.
    const double until = Seconds() + 5;
    while (Record().calls.empty() && Seconds() < until) Sleep(1);
    ASSERT_EQ(Record().calls.size(), 1u) << "the voice never began";
    const DWORD thread = Record().createdOn;

    const double destroyed = Seconds();
    voice.reset();
    EXPECT_LT(Seconds() - destroyed, 0.1) << "the destructor waited for the text";
    EXPECT_FALSE(ThreadHasEnded(thread)) << "the text under way was cut short";
    // An ASSERT, because the counts below are final only once the thread has ended: until then it
    // could still call back, speak or release the voice.
    ASSERT_TRUE(ThreadEnds(thread, 5000));
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(Record().calls.size(), 1u) << "the text that waited was said";
    EXPECT_EQ(Record().liveObjects, 0);
    EXPECT_EQ(Record().releasedOn, thread);
}

// The counterpart of destroying it mid-text: with nothing being said, the destructor waits for the
// thread, so its end can be checked at once, without ThreadEnds.
TEST_F(SapiEngineTest, AnIdleVoiceIsReleasedAndItsThreadEndedBeforeItsDestructorReturns) {
    std::unique_ptr<BackgroundVoice> voice = SapiVoiceFactory(TestVoiceProgId)();
    std::promise<void> toldOnce;
    voice->Begin("un", [&toldOnce](const std::exception_ptr&) { toldOnce.set_value(); });
    toldOnce.get_future().get();
    const DWORD thread = Record().createdOn;
    voice.reset();
    EXPECT_TRUE(ThreadHasEnded(thread));
    EXPECT_EQ(Record().liveObjects, 0);
}

}  // namespace
}  // namespace orvalis::windows_app
