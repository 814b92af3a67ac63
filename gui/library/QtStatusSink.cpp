#include "gui/library/QtStatusSink.h"

#include <QLabel>
#include <QProgressBar>
#include <QString>

namespace library::ui {

void QtStatusSink::ShowStatus(const std::string& text) {
    m_panel.setText(QString::fromStdString(text));
    m_panel.show();
    m_window.repaint();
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
