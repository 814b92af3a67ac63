/*
 * Drives a QProgressBar, keeping positions within its range and wrapping steps at either end.
 */
#include "gui/framework/QtProgressSink.h"

#include <QProgressBar>

namespace platform::ui {

void QtProgressSink::SetRange(int lower, int upper) {
    m_bar.setRange(lower, upper < lower ? lower : upper);
    m_bar.setValue(lower);
}

void QtProgressSink::SetPos(int pos) {
    m_bar.setValue(pos < m_bar.minimum() ? m_bar.minimum()
                                         : (pos > m_bar.maximum() ? m_bar.maximum() : pos));
}

void QtProgressSink::StepIt() {
    const long long lower = m_bar.minimum();
    const long long upper = m_bar.maximum();
    // Summed in 64 bits so that a large step cannot overflow int.
    long long pos = static_cast<long long>(m_bar.value() < lower ? lower : m_bar.value()) + m_step;
    if (upper > lower) {
        // In the range 0 to 100, 95 plus 10 wraps to 5, while exactly 100 stays full. Stepping
        // back from 5 by 10 gives 95.
        if (pos > upper)
            pos = (pos - lower) % (upper - lower) + lower;
        if (pos < lower)
            pos = (pos - lower) % (upper - lower) + upper;
    } else {
        pos = lower;
    }
    m_bar.setValue(static_cast<int>(pos));
    m_bar.repaint();
}

}  // namespace platform::ui
