// The natural sizes of the window's controls, measured in their own fonts.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/layout.h"

namespace orvalis::linux_app {

// The label's text, no margin.
Size LabelSize(const QLabel& label);
// The box, the gap and the text, as the style draws them.
Size CheckBoxSize(const QCheckBox& box);
// One line of text in the edit's frame.
int EditHeight(const QLineEdit& edit);

}  // namespace orvalis::linux_app
