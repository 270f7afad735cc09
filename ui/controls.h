// The window's controls, each described once: what both shells create, name,
// colour, put in the tab order and place, and what their tests check.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "face/face.h"
#include "resources/texts.h"

namespace orvalis {

enum class ControlId {
    GroupBox1,
    Panel1,
    Img1,
    EdDate,
    EdHeure,
    Label1,
    EdMinutes,
    Label2,
    EdSecondes,
    Label3,
    CheckBox1,
    CheckBox2,
    EdVox,
    SpeedButton2,
    Label4,
};
inline constexpr std::size_t ControlCount = 15;

enum class ControlKind { GroupBox, Panel, Image, Edit, Label, CheckBox, SpeedButton };

namespace colours {
inline constexpr Colour SkyBlue{166, 202, 240};
inline constexpr Colour PanelBlue{194, 219, 245};
inline constexpr Colour FreeTextGreen{191, 222, 150};
// The speak button's glyph is seen through wherever it has this colour.
inline constexpr Colour GlyphTransparent{255, 0, 255};
}  // namespace colours

// The free text's length at most, on both desktops, in UTF-16 code units as
// both toolkits count (a character beyond the Basic Multilingual Plane counts
// two): what the Windows edit control takes by default, typed or pasted,
// below Qt's own 32 767, and half an hour of speech at the voice's pace. What
// does not fit is not added, and texts::FreeTextTooLong says so.
inline constexpr int FreeTextMaxLength = 30000;

// Never reached with Tab: the containers, the labels, the face and the speak
// button, which takes no focus so that only a click speaks the free text.
inline constexpr int NoTabStop = -1;

struct Control {
    ControlId id;
    ControlKind kind;
    const char* objectName;
    const char* caption = "";              // UTF-8
    const char* accessibleName = nullptr;  // for screen readers; none for a mere container
    std::optional<Colour> background{};    // none: it stands on its parent's
    bool readOnly = false;
    bool handCursor = false;
    bool checked = false;  // a check box's state at start
    int tabPosition = NoTabStop;
};

inline constexpr std::array<Control, ControlCount> Controls{{
    {.id = ControlId::GroupBox1,
     .kind = ControlKind::GroupBox,
     .objectName = "GroupBox1",
     .background = colours::SkyBlue},
    {.id = ControlId::Panel1,
     .kind = ControlKind::Panel,
     .objectName = "Panel1",
     .background = colours::PanelBlue},
    {.id = ControlId::Img1,
     .kind = ControlKind::Image,
     .objectName = "Img1",
     .accessibleName = texts::FaceName},
    {.id = ControlId::EdDate,
     .kind = ControlKind::Edit,
     .objectName = "EdDate",
     .accessibleName = texts::DateName,
     .background = colours::Cream,
     .readOnly = true,
     .tabPosition = 1},
    {.id = ControlId::EdHeure,
     .kind = ControlKind::Edit,
     .objectName = "EdHeure",
     .accessibleName = texts::HourName,
     .background = colours::Cream,
     .readOnly = true,
     .tabPosition = 2},
    {.id = ControlId::Label1,
     .kind = ControlKind::Label,
     .objectName = "Label1",
     .caption = texts::Label1,
     .accessibleName = texts::Label1},
    {.id = ControlId::EdMinutes,
     .kind = ControlKind::Edit,
     .objectName = "EdMinutes",
     .accessibleName = texts::MinuteName,
     .background = colours::Cream,
     .readOnly = true,
     .tabPosition = 3},
    {.id = ControlId::Label2,
     .kind = ControlKind::Label,
     .objectName = "Label2",
     .caption = texts::Label2,
     .accessibleName = texts::Label2},
    {.id = ControlId::EdSecondes,
     .kind = ControlKind::Edit,
     .objectName = "EdSecondes",
     .accessibleName = texts::SecondName,
     .background = colours::Cream,
     .readOnly = true,
     .tabPosition = 4},
    {.id = ControlId::Label3,
     .kind = ControlKind::Label,
     .objectName = "Label3",
     .caption = texts::Label3,
     .accessibleName = texts::Label3},
    {.id = ControlId::CheckBox1,
     .kind = ControlKind::CheckBox,
     .objectName = "CheckBox1",
     .caption = texts::CheckBox1,
     .accessibleName = texts::CheckBox1,
     .handCursor = true,
     // Both boxes start checked: the clock speaks from its first minute.
     .checked = true,
     .tabPosition = 5},
    {.id = ControlId::CheckBox2,
     .kind = ControlKind::CheckBox,
     .objectName = "CheckBox2",
     .caption = texts::CheckBox2,
     .accessibleName = texts::CheckBox2,
     .handCursor = true,
     .checked = true,
     .tabPosition = 7},
    {.id = ControlId::EdVox,
     .kind = ControlKind::Edit,
     .objectName = "EdVox",
     .caption = texts::EdVox,
     .accessibleName = texts::FreeTextName,
     .background = colours::FreeTextGreen,
     .handCursor = true,
     .tabPosition = 6},
    {.id = ControlId::SpeedButton2,
     .kind = ControlKind::SpeedButton,
     .objectName = "SpeedButton2",
     .accessibleName = texts::SpeakButtonName,
     .handCursor = true},
    {.id = ControlId::Label4,
     .kind = ControlKind::Label,
     .objectName = "Label4",
     .caption = texts::Label4,
     .accessibleName = texts::Label4},
}};

constexpr const Control& ControlOf(ControlId id) {
    return Controls[static_cast<std::size_t>(id)];
}

// A control missing from the table, or one out of its place, leaves an entry
// that is not its id's: ControlOf would find the wrong control.
constexpr bool EveryControlAtItsId() {
    for (std::size_t i = 0; i < ControlCount; ++i) {
        if (static_cast<std::size_t>(Controls[i].id) != i) return false;
    }
    return true;
}
static_assert(EveryControlAtItsId(), "ControlCount and the table's entries disagree");

inline constexpr std::size_t TabStopCount = 7;

// Tab positions run from 1 to TabStopCount, each held by one control.
constexpr bool TabPositionsEachOnce() {
    for (std::size_t position = 1; position <= TabStopCount; ++position) {
        std::size_t holders = 0;
        for (const Control& control : Controls) {
            if (control.tabPosition == static_cast<int>(position)) ++holders;
        }
        if (holders != 1) return false;
    }
    std::size_t stops = 0;
    for (const Control& control : Controls) {
        if (control.tabPosition != NoTabStop) ++stops;
    }
    return stops == TabStopCount;
}
static_assert(TabPositionsEachOnce(), "TabStopCount and the table's tab positions disagree");

// The controls that Tab reaches, in the order it reaches them.
constexpr std::array<ControlId, TabStopCount> TabOrder() {
    std::array<ControlId, TabStopCount> order{};
    for (const Control& control : Controls) {
        if (control.tabPosition != NoTabStop) order[control.tabPosition - 1] = control.id;
    }
    return order;
}

// One value per control, looked up by its id.
template <typename Value>
class PerControl {
  public:
    Value& operator[](ControlId id) { return values_[static_cast<std::size_t>(id)]; }
    const Value& operator[](ControlId id) const { return values_[static_cast<std::size_t>(id)]; }
    friend constexpr bool operator==(const PerControl&, const PerControl&) = default;

  private:
    std::array<Value, ControlCount> values_{};
};

}  // namespace orvalis
