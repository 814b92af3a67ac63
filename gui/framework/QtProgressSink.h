#pragma once
// A progress bar as a ProgressSink. Stepping past the maximum starts over from the minimum, as the
// platform's progress bar does, and every step repaints the bar at once.
#include "platform/ProgressSink.h"

class QProgressBar;

namespace platform::ui {

class QtProgressSink final : public ProgressSink {
  public:
    explicit QtProgressSink(QProgressBar& bar) : m_bar(bar) {}

    void SetRange(int lower, int upper) override;
    void SetPos(int pos) override;
    void SetStep(int step) override { m_step = step; }
    void StepIt() override;

  private:
    QProgressBar& m_bar;
    int m_step = 10;
};

}  // namespace platform::ui
