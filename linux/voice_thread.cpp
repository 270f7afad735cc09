#include "voice_thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace orvalis::linux_app {

VoiceThread::VoiceThread(std::unique_ptr<SpeechEngine> engine) : engine_(std::move(engine)) {}

VoiceThread::VoiceThread(EngineFactory make) : make_(std::move(make)) {
    Begin([this] { engine_ = make_(); });
}

VoiceThread::~VoiceThread() {
    if (work_.thread.joinable()) work_.thread.join();
}

void VoiceThread::Speak(const std::u16string& text) {
    if (work_.thread.joinable()) Finish();
    Begin([this, &text] {
        if (!engine_) engine_ = make_();
        engine_->Speak(text);
    });
    Finish();
}

const SpeechEngine* VoiceThread::Made() {
    if (work_.thread.joinable()) {
        try {
            Finish();
        } catch (...) {
            return nullptr;
        }
    }
    return engine_.get();
}

void VoiceThread::Begin(std::function<void()> work) {
    // Where the window's thread waits, to be woken when the work is done;
    // none where no event loop was ever made (the engine's own tests).
    dispatcher_ =
        QCoreApplication::instance() != nullptr ? QAbstractEventDispatcher::instance() : nullptr;
    work_.done = false;
    work_.error = nullptr;
    work_.thread = std::thread([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            work_.error = std::current_exception();
        }
        work_.done = true;
        if (dispatcher_ != nullptr) dispatcher_->wakeUp();
    });
}

void VoiceThread::Finish() {
    // Screen readers' requests, repaints and timers are handled; the user's
    // clicks and keys wait in their queue for the handler to return, and a
    // tick that falls meanwhile finds its handler busy (handler_dispatch.h).
    while (dispatcher_ != nullptr && !work_.done) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
    work_.thread.join();
    if (work_.error) std::rethrow_exception(std::exchange(work_.error, nullptr));
}

}  // namespace orvalis::linux_app
