// What screen readers are told of the window's one-line edits: Qt's own answers,
// but for the runs of text attributes.
#pragma once

namespace orvalis::linux_app {

// From the next QLineEdit a screen reader asks about on, every one answers
// through LineEditAccessible. Installing it again changes nothing.
void InstallLineEditAccessibility();

}  // namespace orvalis::linux_app
