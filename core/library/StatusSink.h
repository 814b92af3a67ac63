#pragma once
// The library window's status panel and progress bar, shared by every handheld operation.
#include <string>

#include "platform/ProgressSink.h"

namespace library {

class StatusSink {
  public:
    virtual ~StatusSink() = default;
    // Sets the text, shows the panel and repaints the window at once.
    virtual void ShowStatus(const std::string& text) = 0;
    // Hides the panel, with no forced repaint.
    virtual void HideStatus() = 0;
    // The progress bar that lies inside the panel.
    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
    virtual platform::ProgressSink& Progress() = 0;
};

}  // namespace library
