/*
 * Keeps the voice to one text at a time, with saying_ telling which kind is under way. Announce
 * and SayFreeText start a text through Begin; its end posts Ended, which marks the voice free and
 * lets SayNext hand over what waits. The mutex guards posted_ alone, so the other state must be
 * touched on the window's thread only.
 */
#include "window_turns.h"

#include <utility>

namespace orvalis {

WindowTurns::WindowTurns(const SpeechVoice& voice, ErrorDialog& dialog, std::function<void()> wake)
    : voice_(voice), errors_(dialog), wake_(std::move(wake)) {}

void WindowTurns::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        Report(std::current_exception());
    }
}

void WindowTurns::RunNow(const std::function<void()>& handler) {
    errors_.Run(handler);
}

void WindowTurns::RunPosted() {
    // A task may show the dialog, whose own loop runs what is posted
    // meanwhile: each task is taken before it runs.
    for (;;) {
        std::function<void()> task;
        {
            const std::lock_guard lock(postedMutex_);
            if (posted_.empty()) return;
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        // Called with the mutex released, since a task may itself Post or come back into
        // RunPosted.
        task();
    }
}

void WindowTurns::Post(std::function<void()> task) {
    {
        const std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(task));
    }
    // Woken after the push, so that a loop that answers at once finds the task.
    wake_();
}

void WindowTurns::Report(const std::exception_ptr& error) {
    Post([this, text = EscapedErrorText(error)] {
        // A dialog that cannot be shown leaves nothing to tell the user with.
        ErrorRaisedBy([&] { errors_.Report(text); });
    });
}

void WindowTurns::Announce(std::vector<Step> steps) {
    if (saying_ != Saying::Nothing) return;
    steps_.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    SayNext();
}

void WindowTurns::SayFreeText(std::string text) {
    if (saying_ == Saying::FreeText || waiting_) return;
    if (saying_ == Saying::Announcement) {
        waiting_ = std::move(text);
        return;
    }
    Begin(text, Saying::FreeText);
}

void WindowTurns::Begin(const std::string& text, Saying kind) {
    saying_ = kind;
    try {
        SpeakText(voice_, text, [this](std::exception_ptr failure) {
            Post([this, failure = std::move(failure)] { Ended(failure); });
        });
    } catch (...) {
        // Left set, this would keep Announce and SayNext from starting any text again.
        saying_ = Saying::Nothing;
        if (kind == Saying::Announcement) steps_.clear();
        throw;
    }
}

void WindowTurns::SayNext() {
    while (saying_ == Saying::Nothing) {
        if (!steps_.empty()) {
            const Step step = std::move(steps_.front());
            steps_.pop_front();
            // The pointer may lead into the step's own captures, so `step` has to outlive Begin.
            // On null, saying_ stays Nothing and the loop takes the next step.
            if (const std::string* text = step()) Begin(*text, Saying::Announcement);
        } else if (waiting_) {
            const std::string text = std::move(*waiting_);
            waiting_.reset();
            Begin(text, Saying::FreeText);
        } else {
            return;
        }
    }
}

void WindowTurns::Ended(const std::exception_ptr& failure) {
    const Saying ended = std::exchange(saying_, Saying::Nothing);
    if (failure) {
        // If the hour's phrase fails, the minute's is dropped with it, but a free text in waiting_
        // is still said.
        if (ended == Saying::Announcement) steps_.clear();
        Report(failure);
    }
    // A text that cannot be handed over is reported and the next one tried.
    for (;;) {
        // This ends because SayNext removes a step or the waiting text before it tries it, so no
        // failure is met twice.
        try {
            SayNext();
            return;
        } catch (...) {
            Report(std::current_exception());
        }
    }
}

}  // namespace orvalis
