#pragma once
// The status panel and progress bar of a test: every change is kept as one line of text, such
// as "status Transfering skin files...", "hide", "progress show", "range 0 4", "pos 0", "step 1",
// "stepit", "progress hide".
#include <string>
#include <vector>

#include "library/StatusSink.h"

namespace testing_support {

class RecordingStatusSink final : public library::StatusSink, public platform::ProgressSink {
  public:
    void ShowStatus(const std::string& text) override;
    void HideStatus() override;
    void ShowProgress() override;
    void HideProgress() override;
    platform::ProgressSink& Progress() override { return *this; }

    void SetRange(int lower, int upper) override;
    void SetPos(int pos) override;
    void SetStep(int step) override;
    void StepIt() override;

    // The texts shown, in order.
    std::vector<std::string> StatusTexts() const;

    std::vector<std::string> m_events;
    bool m_statusVisible = false;
    bool m_progressVisible = false;
};

}  // namespace testing_support
