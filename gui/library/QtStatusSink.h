#pragma once
// The library window's status panel (static 1011) and progress bar (1012) for the handheld
// operations. A new text is on the screen before the operation goes on: the window is repainted
// at once, as the operation takes no input until it ends.
#include <string>

#include "gui/framework/QtProgressSink.h"
#include "library/StatusSink.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace library::ui {

class QtStatusSink final : public StatusSink {
  public:
    QtStatusSink(QWidget& window, QLabel& panel, QProgressBar& bar)
        : m_window(window), m_panel(panel), m_bar(bar), m_progress(bar) {}

    void ShowStatus(const std::string& text) override;
    void HideStatus() override;
    void ShowProgress() override;
    void HideProgress() override;
    platform::ProgressSink& Progress() override { return m_progress; }
    // A line under every text shown from now on (the folder an operation works in); empty: none.
    void SetWhere(const std::string& where) { m_where = where; }

  private:
    QWidget& m_window;
    QLabel& m_panel;
    QProgressBar& m_bar;
    platform::ui::QtProgressSink m_progress;
    std::string m_where;
};

}  // namespace library::ui
