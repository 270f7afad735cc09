#include "voice_thread.h"

#include <system_error>
#include <utility>

#include "windows/support/message_loop.h"
#include "windows/support/scoped_com.h"

namespace orvalis::windows_app {
namespace {

// A text for the voice's thread; its lParam is the Text.
constexpr UINT SpeakMessage = WM_APP;

HANDLE NewEvent() {
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (event == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateEventW");
    return event;
}

}  // namespace

VoiceThread::VoiceThread(const EngineFactory& make) : done_(NewEvent()) {
    std::exception_ptr error;
    thread_ = std::thread([this, &make, &error] { Serve(make, error); });
    AnswerUntil(done_.get());
    if (error) {
        thread_.join();
        std::rethrow_exception(error);
    }
}

VoiceThread::~VoiceThread() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

void VoiceThread::Speak(const std::u16string& text) {
    Text handed{text, nullptr};
    if (!PostThreadMessageW(threadId_, SpeakMessage, 0, reinterpret_cast<LPARAM>(&handed)))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "PostThreadMessageW");
    AnswerUntil(done_.get());
    if (handed.error) std::rethrow_exception(handed.error);
}

void VoiceThread::Serve(const EngineFactory& make, std::exception_ptr& error) {
    // The apartment's objects are reached through this thread's messages, so
    // between texts it waits in a message loop of its own.
    const ScopedCom com;
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue, before a text is posted
    threadId_ = GetCurrentThreadId();
    std::unique_ptr<SpeechEngine> engine;
    try {
        engine = make();
    } catch (...) {
        error = std::current_exception();
    }
    // `make` and `error` are the constructor's, gone once it is told.
    const bool made = engine != nullptr;
    SetEvent(done_.get());
    if (!made) return;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == SpeakMessage) {
            Text& handed = *reinterpret_cast<Text*>(message.lParam);
            try {
                engine->Speak(handed.text);
            } catch (...) {
                handed.error = std::current_exception();
            }
            SetEvent(done_.get());
            continue;
        }
        DispatchMessageW(&message);
    }
}  // the engine is released here, on its own thread, before its apartment ends

}  // namespace orvalis::windows_app
