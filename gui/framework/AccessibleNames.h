#pragma once
// What a screen reader calls the controls of the dialog templates. A control with a caption is
// called by it; one without is called by the label beside it (tied to it as its buddy) or by a
// name of ours. Scroll bars and trackbars also describe their value, kept current as it moves.
#include <QString>
#include <vector>

#include "dialogs/DialogTemplates.h"

class QAbstractSlider;
class QWidget;

namespace dialogs::ui {

// Names, buddies and value descriptions for the controls of one built template; controls holds
// the widgets in template order.
void NameControls(const DialogTemplate& dialogTemplate, const std::vector<QWidget*>& controls);

// Keeps slider's accessible description as describe(value) says, now and on every change.
void DescribeValue(QAbstractSlider& slider, QString (*describe)(int value));

}  // namespace dialogs::ui
