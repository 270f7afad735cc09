#include "voice_thread.h"

#include <utility>

namespace orvalis::linux_app {

VoiceThread::VoiceThread(std::unique_ptr<SpeechEngine> engine)
    : engine_(std::move(engine)), thread_([this] { Serve(); }) {}

VoiceThread::VoiceThread(EngineFactory make)
    : make_(std::move(make)), making_(true), thread_([this] { Serve(); }) {}

VoiceThread::~VoiceThread() {
    {
        // The engine says nothing more: a text under way ends soon, and one
        // handed over is not begun.
        const std::lock_guard lock(mutex_);
        ending_ = true;
        if (engine_) engine_->Silence();
    }
    changed_.notify_all();
    thread_.join();
}

void VoiceThread::Begin(const std::string& text, SpeechEnded ended) {
    {
        const std::lock_guard lock(mutex_);
        texts_.push_back({text, std::move(ended)});
    }
    changed_.notify_all();
}

const SpeechEngine* VoiceThread::Made() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !making_; });
    return engine_.get();
}

void VoiceThread::MakeEngine() {
    std::unique_ptr<SpeechEngine> made;
    try {
        made = make_();
    } catch (...) {
        makingFailed_ = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex_);
        engine_ = std::move(made);
        making_ = false;
        // Made while the voice went: silenced as the destructor would have.
        if (ending_ && engine_) engine_->Silence();
    }
    changed_.notify_all();
}

void VoiceThread::Serve() {
    if (making_) MakeEngine();
    for (;;) {
        Text text;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return ending_ || !texts_.empty(); });
            if (ending_) return;
            text = std::move(texts_.front());
            texts_.pop_front();
        }
        // A making that failed fails the first text; the next makes the
        // engine again.
        if (!engine_ && !makingFailed_) MakeEngine();
        std::exception_ptr failure = std::exchange(makingFailed_, nullptr);
        if (!failure) {
            try {
                engine_->Speak(text.text);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        const std::lock_guard lock(mutex_);
        if (!ending_) text.ended(failure);
    }
}

}  // namespace orvalis::linux_app
