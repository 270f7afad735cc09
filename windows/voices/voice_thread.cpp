#include "voice_thread.h"

#include <windows.h>

#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>

#include "windows/support/scoped_com.h"

namespace orvalis::windows_app {
namespace {

// Posted to the voice's thread: a text waits for it.
constexpr UINT SpeakMessage = WM_APP;

[[noreturn]] void ThrowLastError(const char* call) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), call);
}

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

}  // namespace

// What the voice's thread shares with the object, alive as long as either is.
struct VoiceThread::Shared {
    struct Text {
        std::string text;
        SpeechEnded ended;
    };

    // Set by the voice's thread once the engine is made or has failed; the two
    // fields after it are written before and read after.
    const std::unique_ptr<void, HandleCloser> made{[] {
        const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (event == nullptr) ThrowLastError("CreateEventW");
        return event;
    }()};
    DWORD threadId = 0;
    std::exception_ptr makeError;

    std::mutex mutex;                // for all that follows
    std::deque<Text> texts;          // handed over, not yet taken by the thread
    int underWay = 0;                // handed over, and their ends not yet told
    bool gone = false;               // the object is destroyed: nothing more is told
    SpeechEngine* engine = nullptr;  // while the thread holds it
};

VoiceThread::VoiceThread(const EngineFactory& make) : shared_(std::make_shared<Shared>()) {
    thread_ = std::thread([shared = shared_, &make] { Serve(shared, make); });
    WaitForSingleObject(shared_->made.get(), INFINITE);
    if (shared_->makeError) {
        thread_.join();
        std::rethrow_exception(shared_->makeError);
    }
}

VoiceThread::~VoiceThread() {
    bool idle = false;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->gone = true;
        idle = shared_->underWay == 0;
        if (!idle && shared_->engine != nullptr) shared_->engine->Silence();
    }
    PostThreadMessageW(shared_->threadId, WM_QUIT, 0, 0);
    if (idle) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

void VoiceThread::Begin(const std::string& text, SpeechEnded ended) {
    const std::lock_guard lock(shared_->mutex);
    shared_->texts.push_back({text, std::move(ended)});
    if (!PostThreadMessageW(shared_->threadId, SpeakMessage, 0, 0)) {
        // Still held here, so the thread cannot have taken it.
        shared_->texts.pop_back();
        ThrowLastError("PostThreadMessageW");
    }
    ++shared_->underWay;
}

void VoiceThread::Serve(const std::shared_ptr<Shared>& shared, const EngineFactory& make) {
    // The apartment's objects are reached through this thread's messages, so
    // between texts it waits in a message loop of its own.
    const ScopedCom com;
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue, before a text is posted
    shared->threadId = GetCurrentThreadId();
    std::unique_ptr<SpeechEngine> engine;
    try {
        engine = make();
    } catch (...) {
        shared->makeError = std::current_exception();
    }
    if (engine != nullptr) {
        const std::lock_guard lock(shared->mutex);
        shared->engine = engine.get();
    }
    // `make` is the constructor's, gone once it is told.
    SetEvent(shared->made.get());
    if (engine == nullptr) return;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == SpeakMessage) {
            SayWaitingTexts(*shared, *engine);
            continue;
        }
        DispatchMessageW(&message);
    }
    {
        const std::lock_guard lock(shared->mutex);
        shared->engine = nullptr;
    }
    engine.reset();  // on its own thread, before its apartment ends
}

void VoiceThread::SayWaitingTexts(Shared& shared, SpeechEngine& engine) {
    for (;;) {
        Shared::Text text;
        {
            const std::lock_guard lock(shared.mutex);
            if (shared.gone || shared.texts.empty()) return;
            text = std::move(shared.texts.front());
            shared.texts.pop_front();
        }
        std::exception_ptr failure;
        try {
            engine.Speak(text.text);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(shared.mutex);
        --shared.underWay;
        if (!shared.gone) text.ended(failure);
    }
}

}  // namespace orvalis::windows_app
