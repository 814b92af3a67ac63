#pragma once
// A progress indicator: the progress bar of a window, a terminal bar, or a test's recorder.

namespace platform {

class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int pos) = 0;
    virtual void SetStep(int step) = 0;
    // Advances by the step and redraws at once.
    virtual void StepIt() = 0;
};

// For callers that show no progress.
class NullProgress final : public ProgressSink {
  public:
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void SetStep(int) override {}
    void StepIt() override {}
};

}  // namespace platform
