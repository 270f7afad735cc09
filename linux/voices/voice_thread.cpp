#include "voice_thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace orvalis::linux_app {
namespace {

QAbstractEventDispatcher* WindowThreadDispatcher() {
    return QCoreApplication::instance() != nullptr ? QAbstractEventDispatcher::instance() : nullptr;
}

}  // namespace

VoiceThread::VoiceThread(std::unique_ptr<SpeechEngine> engine)
    : engine_(std::move(engine)),
      dispatcher_(WindowThreadDispatcher()),
      thread_([this] { Serve(); }) {}

VoiceThread::VoiceThread(EngineFactory make)
    : make_(std::move(make)), dispatcher_(WindowThreadDispatcher()), thread_([this] { Serve(); }) {
    Begin([this] { Keep(make_()); });
}

VoiceThread::~VoiceThread() {
    {
        // The window is going: its events are not handled any more. A making
        // that failed has no text left to raise its error with.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return done_.load(); });
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void VoiceThread::Speak(const std::u16string& text) {
    Finish();
    Begin([this, &text] {
        if (!engine_) Keep(make_());
        engine_->Speak(text);
    });
    Finish();
}

const SpeechEngine* VoiceThread::Made() {
    try {
        Finish();
    } catch (...) {
        return nullptr;
    }
    return engine_.get();
}

void VoiceThread::Silence() {
    const std::lock_guard lock(mutex_);
    if (engine_) engine_->Silence();
}

void VoiceThread::Keep(std::unique_ptr<SpeechEngine> engine) {
    const std::lock_guard lock(mutex_);
    engine_ = std::move(engine);
}

void VoiceThread::Begin(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        work_ = std::move(work);
        done_ = false;
    }
    changed_.notify_all();
}

void VoiceThread::Finish() {
    if (dispatcher_ != nullptr) {
        // Every event is handled, the user's keys and clicks with screen
        // readers' requests, repaints and timers; no handler of the program
        // runs meanwhile (handler_dispatch.h).
        while (!done_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_.load(); });
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void VoiceThread::Serve() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return ending_ || work_ != nullptr; });
            if (ending_) return;
            work = std::exchange(work_, nullptr);
        }
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex_);
            error_ = error;
            done_ = true;
        }
        changed_.notify_all();
        if (dispatcher_ != nullptr) dispatcher_->wakeUp();
    }
}

}  // namespace orvalis::linux_app
