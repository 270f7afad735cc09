// What screen readers are told of the window's one-line edits: Qt's own answers,
// but for the runs of text attributes.
#pragma once

#include <functional>

class QFocusEvent;
class QLineEdit;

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

// Runs `change`, the program's own new text for a field and its selection,
// telling screen readers nothing of it. Orca takes a focused edit's text
// events for the user's typing: after a Tab it reads every insertion out,
// the selected text replaced is "Selection deleted.", a selection of another
// length "selected" or "unselected". A field that changes by itself is read
// when the user asks (the focus coming to it, "where am I", "say line"), and
// a reader asking then gets the new text whole: it reads the field afresh.
void ChangeUntold(const std::function<void()>& change);

}  // namespace orvalis::linux_app
