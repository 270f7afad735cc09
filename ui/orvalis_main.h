// The window module: its state, the view and clock it talks to, and the
// window's handlers. A shell owns the controls and forwards events here.
#pragma once

#include <cstdint>
#include <string>

#include "controls.h"
#include "face/face.h"
#include "speech/speech.h"
#include "window_turns.h"

namespace orvalis {

// The controls the handlers read and write, as the shell implements them.
class MainView {
  public:
    virtual ~MainView() = default;

    // Writes a read-only field: EdDate, EdHeure, EdMinutes or EdSecondes.
    virtual void SetFieldText(ControlId field, const std::string& text) = 0;
    virtual bool IsChecked(ControlId box) const = 0;  // CheckBox1 or CheckBox2
    virtual std::string FreeText() const = 0;         // EdVox, UTF-8
    virtual void FocusFreeText() = 0;                 // EdVox becomes active
    virtual void EnableTimer() = 0;                   // Timer1
    // Img1: these pixels of FaceCanvas are new; no other pixel changed.
    virtual void FaceChanged(const PixelBox& changed) = 0;
    // Img1: the time its hands now show, in words a screen reader says ("14 h 05").
    virtual void DescribeFace(const std::string& text) = 0;
};

// Timer1 fires this often; the decoded time, not a count of ticks, decides
// what is shown and said.
inline constexpr int TimerIntervalMs = 950;

// The time the hands show, as the face's description gives it: "14 h 05".
std::string FaceTimeText(std::uint16_t hour, std::uint16_t minute);

struct LocalDateTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
};

// The local date and time, and the date as the user's regional settings write it.
class LocalClock {
  public:
    virtual ~LocalClock() = default;
    virtual LocalDateTime Now() const = 0;
    virtual std::string ShortDate(const LocalDateTime& when) const = 0;  // UTF-8
};

// Everything the window module keeps for the life of the program.
struct ModuleState {
    std::uint16_t CurHour = 0;
    std::uint16_t CurMinute = 0;
    std::uint16_t CurSecond = 0;
    std::uint16_t CurMillisecond = 0;
    std::uint16_t LastHour = 0;
    std::uint16_t LastMinute = 0;
    std::uint16_t LastSecond = 0;

    orvalis::SpeechVoice Voice;
    orvalis::PhraseTables Phrases;
    orvalis::FaceCanvas FaceCanvas;
    orvalis::FaceGeometry Geometry;

    // At program end: releases the voice (if still held) and frees the phrases.
    void TearDown();
};

// The main window's handlers, run by the shell on the GUI thread through
// `turns`, which also hands their texts to the voice. None catches: errors go
// to the turns, which show them. None waits for a text to be said.
class TWdMain {
  public:
    TWdMain(ModuleState& state, MainView& view, const LocalClock& clock, WindowTurns& turns)
        : state_(state), view_(view), clock_(clock), turns_(turns) {}

    void FormCreate(const VoiceFactory& createVoice);
    void FormShow();
    void FormDestroy();
    void Timer1Timer();
    void SpeedButton2Click();

  private:
    void DecodeTime();
    // The hour then the minute, as their boxes say when each one's turn comes.
    void Announce();
    // Folds CurHour to the hour hand's 0..11 and records the hands to draw.
    void RecordHands();
    void PresentFace();
    // Writes a field, or the face's description, only when its text changes:
    // most ticks change the seconds alone, and a screen reader hears the face
    // once a minute.
    void WriteField(ControlId field, std::string text);
    void DescribeFace(std::string text);

    ModuleState& state_;
    MainView& view_;
    const LocalClock& clock_;
    WindowTurns& turns_;
    PerControl<std::string> fieldTexts_;  // as last written; all fields start empty
    std::string faceDescription_;
};

}  // namespace orvalis
