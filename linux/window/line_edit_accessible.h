// What screen readers are told of the window's one-line edits: Qt's own answers,
// but for the runs of text attributes.
#pragma once

#include <functional>

class QFocusEvent;
class QLineEdit;
class QString;

namespace orvalis::linux_app {

// From the next QLineEdit a screen reader asks about on, every one answers
// through LineEditAccessible. Installing it again changes nothing.
void InstallLineEditAccessibility();

// QLineEdit selects its text from inside the focus-in event, and Qt tells
// screen readers of the focus only after that event: the selection reaches
// them first, from a field not yet theirs, and Orca reads it as text the user
// selected, then reads the field again for its focus. So `edit` takes the
// focus through `focusIn` (its QLineEdit::focusInEvent) selecting nothing,
// and its whole text is selected once the event is over: when the reader
// looks at the newly focused field, the selection tells it nothing new.
void SelectAllOnceFocusAnnounced(QLineEdit& edit, const QFocusEvent& event,
                                 const std::function<void(QFocusEvent*)>& focusIn);

// Shows `text` in `field`, the program's own new text for a field it changes
// by itself, with the caret at the beginning and nothing selected, as a
// Windows edit shows the text it is set. A screen reader is told of the change
// as of what refreshes its braille, never as of the user's typing: Qt's own
// events for the field's text, caret and selection are held while the text is
// set (those of that field alone; whatever else happens is told as Qt tells
// it, and the holding ends with the call, returning or throwing), and the
// change is told in steps that Orca reads without a word: the field focused,
// Orca 43's braille shows the new text within the tick, and Orca says nothing
// unless asked (the focus coming to the field, "where am I", "say line").
void ShowNewText(QLineEdit& field, const QString& text);

}  // namespace orvalis::linux_app
