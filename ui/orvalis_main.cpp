#include "orvalis_main.h"

#include <string>
#include <utility>

namespace orvalis {

std::string FaceTimeText(std::uint16_t hour, std::uint16_t minute) {
    return std::to_string(hour) + (minute < 10 ? " h 0" : " h ") + std::to_string(minute);
}

void ModuleState::TearDown() {
    Voice.Clear();
    Phrases = {};
}

void TWdMain::FormCreate(const VoiceFactory& createVoice) {
    state_.Voice = SpeechVoice(createVoice());
}

void TWdMain::FormShow() {
    FillPhraseTables(state_.Phrases);
    DrawFace(state_.FaceCanvas, state_.Geometry);
    PresentFace();
    DecodeTime();
    RecordHands();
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
    WriteField(ControlId::EdDate, clock_.ShortDate(clock_.Now()));
    WriteField(ControlId::EdHeure, std::to_string(s.CurHour));
    WriteField(ControlId::EdMinutes, std::to_string(s.CurMinute));
    WriteField(ControlId::EdSecondes, std::to_string(s.CurSecond));

    // An announcement that cannot be handed over (no voice) leaves the hands
    // erased and the last positions as they were: the next tick erases those
    // again and paints the new time. So the view is given the erased face as
    // the error leaves the tick.
    if (s.CurSecond == 1) {
        try {
            Announce();
        } catch (...) {
            PresentFace();
            throw;
        }
    }

    std::string shownTime = FaceTimeText(s.CurHour, s.CurMinute);
    RecordHands();

    DrawHourHand(canvas, geometry, s.CurHour, colours::Orange);
    DrawMinuteHand(canvas, geometry, s.CurMinute, colours::MinuteBlue);
    DrawSecondHand(canvas, geometry, s.CurSecond, colours::SecondPink, colours::DiscViolet);
    PresentFace();
    DescribeFace(std::move(shownTime));
}

void TWdMain::SpeedButton2Click() {
    turns_.SayFreeText(view_.FreeText());
}

void TWdMain::Announce() {
    const auto phrase = [this](ControlId box, std::string text) -> WindowTurns::Step {
        return
            [this, box, text = std::move(text)] { return view_.IsChecked(box) ? &text : nullptr; };
    };
    turns_.Announce({phrase(ControlId::CheckBox1, state_.Phrases.HourPhrases[state_.CurHour]),
                     phrase(ControlId::CheckBox2, state_.Phrases.MinutePhrases[state_.CurMinute])});
}

// Most ticks move one hand by a few squares: only the pixels that now differ
// from what the view was last given go to it, and none when none differ.
void TWdMain::PresentFace() {
    const PixelBox changed = state_.FaceCanvas.TakeChanges();
    if (!changed.IsEmpty()) view_.FaceChanged(changed);
}

void TWdMain::RecordHands() {
    if (state_.CurHour > 11) state_.CurHour -= 12;
    state_.LastHour = state_.CurHour;
    state_.LastMinute = state_.CurMinute;
    state_.LastSecond = state_.CurSecond;
}

void TWdMain::WriteField(ControlId field, std::string text) {
    if (fieldTexts_[field] == text) return;
    view_.SetFieldText(field, text);
    fieldTexts_[field] = std::move(text);
}

void TWdMain::DescribeFace(std::string text) {
    if (faceDescription_ == text) return;
    view_.DescribeFace(text);
    faceDescription_ = std::move(text);
}

void TWdMain::DecodeTime() {
    const LocalDateTime now = clock_.Now();
    state_.CurHour = now.hour;
    state_.CurMinute = now.minute;
    state_.CurSecond = now.second;
    state_.CurMillisecond = now.millisecond;
}

}  // namespace orvalis
