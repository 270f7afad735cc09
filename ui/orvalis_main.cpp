#include "orvalis_main.h"

#include <string>

namespace orvalis {

void ModuleState::TearDown() {
    Voice.Clear();
    Phrases = {};
}

void TWdMain::FormCreate(const EngineFactory& createEngine) {
    state_.Voice = SpeechVoice(createEngine());
}

void TWdMain::FormShow() {
    FillPhraseTables(state_.Phrases);
    DrawFace(state_.FaceCanvas, state_.Geometry);
    PresentFace();
    DecodeTime();
    if (state_.CurHour > 11) state_.CurHour -= 12;
    state_.LastHour = state_.CurHour;
    state_.LastMinute = state_.CurMinute;
    state_.LastSecond = state_.CurSecond;
    view_.FocusFreeText();
    view_.EnableTimer();
}

void TWdMain::FormDestroy() {
    state_.Voice.Clear();
}

void TWdMain::Timer1Timer() {
    ModuleState& s = state_;
    FaceCanvas& canvas = s.FaceCanvas;
    const FaceGeometry& geometry = s.Geometry;

    DrawHourHand(canvas, geometry, s.LastHour, colours::White);
    DrawMinuteHand(canvas, geometry, s.LastMinute, colours::White);
    DrawSecondHand(canvas, geometry, s.LastSecond, colours::White, colours::White);

    DecodeTime();
    view_.SetFieldText(ControlId::EdDate, clock_.ShortDate(clock_.Now()));
    view_.SetFieldText(ControlId::EdHeure, std::to_string(s.CurHour));
    view_.SetFieldText(ControlId::EdMinutes, std::to_string(s.CurMinute));
    view_.SetFieldText(ControlId::EdSecondes, std::to_string(s.CurSecond));

    // A failed announcement leaves the hands erased and the last positions as
    // they were: the next tick erases those again and paints the new time. So
    // the view has the erased face before anything is said.
    if (s.CurSecond == 1) {
        PresentFace();
        if (view_.IsChecked(ControlId::CheckBox1)) {
            SpeakText(s.Voice, s.Phrases.HourPhrases[s.CurHour]);
        }
        if (view_.IsChecked(ControlId::CheckBox2)) {
            SpeakText(s.Voice, s.Phrases.MinutePhrases[s.CurMinute]);
        }
    }

    if (s.CurHour > 11) s.CurHour -= 12;
    s.LastHour = s.CurHour;
    s.LastMinute = s.CurMinute;
    s.LastSecond = s.CurSecond;

    DrawHourHand(canvas, geometry, s.CurHour, colours::Orange);
    DrawMinuteHand(canvas, geometry, s.CurMinute, colours::MinuteBlue);
    DrawSecondHand(canvas, geometry, s.CurSecond, colours::SecondPink, colours::DiscViolet);
    PresentFace();
}

void TWdMain::SpeedButton2Click() {
    SpeechText text(view_.FreeText());
    SpeakText(state_.Voice, text);
}

// Most ticks move one hand by a few squares: only the pixels that now differ
// from what the view was last given go to it, and none when none differ.
void TWdMain::PresentFace() {
    const PixelBox changed = state_.FaceCanvas.TakeChanges();
    if (!changed.IsEmpty()) view_.FaceChanged(changed);
}

void TWdMain::DecodeTime() {
    const LocalDateTime now = clock_.Now();
    state_.CurHour = now.hour;
    state_.CurMinute = now.minute;
    state_.CurSecond = now.second;
    state_.CurMillisecond = now.millisecond;
}

}  // namespace orvalis
