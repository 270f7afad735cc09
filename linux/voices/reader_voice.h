// The running screen reader as the voice (Qt 6.8 and later): each text is
// handed to it as an accessibility announcement, which it says in the user's
// own screen-reader voice and shows on the braille display. Its rules are the
// reader's: a key or a focus change cuts the phrase as it cuts the reader's
// own speech. A reader tells nothing of what it said, so a text is over, for
// the clock, once handed, and a short pause after: Orca 48 takes an
// announcement that comes within 0.1 s of the program's last one for a flood,
// and drops it, and the minute's phrase follows the hour's at once.
//
// A text that finds no reader listening for announcements is said nowhere;
// the first of them tells the user so, as the text's failure, and those after
// it end in silence until a reader listens again.
#pragma once

#include <QTimer>
#include <string>

#include "speech/speech.h"

namespace orvalis::linux_app {

class ReaderVoice final : public BackgroundVoice {
  public:
    ReaderVoice();
    ~ReaderVoice() override;
    ReaderVoice(const ReaderVoice&) = delete;
    ReaderVoice& operator=(const ReaderVoice&) = delete;

    // On the window's thread, where Qt's accessibility lives: the text is
    // handed over at once and `ended` told from the window's loop once the
    // pause is over (at once when no reader listens).
    void Begin(const std::string& text, SpeechEnded ended) override;

    // Whether a screen reader listens for the program's announcements now.
    static bool ReaderListening();

  private:
    bool toldNoReader_ = false;
    QTimer pause_;        // after an announcement, until its end is told
    SpeechEnded handed_;  // the end of the announcement in its pause
};

}  // namespace orvalis::linux_app
