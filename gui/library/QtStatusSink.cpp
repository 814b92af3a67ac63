#include "gui/library/QtStatusSink.h"

#include <QAccessible>
#include <QLabel>
#include <QProgressBar>
#include <QString>

namespace library::ui {

void QtStatusSink::ShowStatus(const std::string& text) {
    m_panel.setText(QString::fromStdString(m_where.empty() ? text : text + "\n" + m_where));
    m_panel.show();
    m_window.repaint();
    // A panel shown just now is not yet painted whole by the window's repaint (its edges stay
    // out), and no event loop runs until the operation ends.
    m_panel.repaint();
    // A screen reader hears the panel as it appears and at every new text.
    QAccessibleEvent changed(&m_panel, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(&m_panel, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void QtStatusSink::HideStatus() {
    m_panel.hide();
}

void QtStatusSink::ShowProgress() {
    m_bar.show();
    m_bar.repaint();
}

void QtStatusSink::HideProgress() {
    m_bar.hide();
}

}  // namespace library::ui
