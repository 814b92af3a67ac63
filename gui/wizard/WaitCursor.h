#pragma once
// The wait cursor over the application while long work runs in a handler.
#include <QGuiApplication>
#include <atomic>

namespace wizard::ui {

class WaitCursor {
  public:
    WaitCursor() {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        Shown().fetch_add(1);
    }
    ~WaitCursor() {
        Shown().fetch_sub(1);
        QGuiApplication::restoreOverrideCursor();
    }
    // How many are shown now; readable from any thread, for tests of work that blocks the GUI.
    static std::atomic<int>& Shown() {
        static std::atomic<int> shown{0};
        return shown;
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace wizard::ui
