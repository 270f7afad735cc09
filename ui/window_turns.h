// The rule both programs follow for the window's handlers, the voice's texts
// and what escapes them. A handler (a tick, a click) runs at once and never
// waits: a text it asks for is handed to the voice, and the text's end comes
// back as an event of the window's own loop, which hands the voice the next
// text. So every tick shows the time, whatever is being said. What escapes a
// handler or a text is shown in the error dialog from the loop, once the event
// under way is done, one dialog at a time, while the clock ticks behind it.
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "error_policy.h"
#include "speech/speech.h"

namespace orvalis {

class WindowTurns {
  public:
    // Gives the text of an announcement's step when its turn comes, or null to
    // leave it out: its box is read then, so a box switched during the hour's
    // phrase counts for the minute's.
    using Step = std::function<const std::string*()>;

    // `wake`, from any thread, asks the window's loop to call RunPosted soon;
    // `voice` is the module's, read at each text.
    WindowTurns(const SpeechVoice& voice, ErrorDialog& dialog, std::function<void()> wake);
    WindowTurns(const WindowTurns&) = delete;
    WindowTurns& operator=(const WindowTurns&) = delete;

    // A handler run from the window's loop: what escapes it is shown once the
    // event under way is done.
    void Run(const std::function<void()>& handler);
    // For the window's making and going, when no loop runs that could show it
    // later: what escapes `handler` is shown before this returns.
    void RunNow(const std::function<void()>& handler);
    // From the window's loop, once woken: runs what was posted, in order.
    void RunPosted();

    // A tick's announcement: its steps in turn when the voice is silent, and
    // nothing at all while it says something else. Raises what the first text
    // handed over raises (an empty voice); a step that fails ends the
    // announcement.
    void Announce(std::vector<Step> steps);
    // A click's free text: said now, once the announcement under way is said,
    // or not at all while a free text is being said or already waits. Raises
    // what handing it over now raises.
    void SayFreeText(std::string text);

  private:
    enum class Saying { Nothing, Announcement, FreeText };

    // Runs `task` on the window's thread, from its loop; from any thread.
    void Post(std::function<void()> task);
    // Shows `error` once the event under way is done.
    void Report(const std::exception_ptr& error);
    void Begin(const std::string& text, Saying kind);
    // Hands the voice the next text that waits, until one is under way or none
    // is left; raises what handing one over raises.
    void SayNext();
    // The voice's end of the text under way, on the window's thread.
    void Ended(const std::exception_ptr& failure);

    const SpeechVoice& voice_;
    ErrorPolicy errors_;
    std::function<void()> wake_;
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;

    Saying saying_ = Saying::Nothing;
    std::deque<Step> steps_;              // of the announcement under way
    std::optional<std::string> waiting_;  // the free text clicked during it
};

}  // namespace orvalis
