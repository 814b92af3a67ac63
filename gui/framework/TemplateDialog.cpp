#include "gui/framework/TemplateDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <span>
#include <vector>

namespace dialogs::ui {
namespace {

QPointer<QWidget>& MainWindowSlot() {
    static QPointer<QWidget> window;
    return window;
}

const DialogTemplate& TemplateOrFail(int templateId) {
    const DialogTemplate* found = FindDialogTemplate(templateId);
    Q_ASSERT(found != nullptr);
    return *found;
}

}  // namespace

TemplateDialog::TemplateDialog(int templateId, QWidget* owner)
    : QDialog(owner != nullptr ? owner : MainWindow()) {
    // A top-level window of its own (own task-bar button) with caption, system menu and
    // minimise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    m_builder = std::make_unique<DialogBuilder>(*this, TemplateOrFail(templateId));
    if (auto* ok = m_builder->ControlAs<QPushButton>(kIdOk))
        connect(ok, &QPushButton::clicked, this, &TemplateDialog::accept);
    if (auto* cancel = m_builder->ControlAs<QPushButton>(kIdCancel))
        connect(cancel, &QPushButton::clicked, this, &TemplateDialog::reject);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now->window() == this)
            ShowDefaultFor(now);
    });
}

TemplateDialog::~TemplateDialog() = default;

int TemplateDialog::DoModal() {
    if (OnInitDialog())
        FocusFirstTabStop();
    return exec();
}

void TemplateDialog::SetMainWindow(QWidget* window) {
    MainWindowSlot() = window;
}

QWidget* TemplateDialog::MainWindow() {
    return MainWindowSlot().data();
}

void TemplateDialog::FocusFirstTabStop() {
    // The template's first tab stop: the stops added for the keyboard (a radio group, the crop
    // page's scroll bars) do not take the focus first.
    const std::span<const DialogControl> controls = m_builder->Template().controls;
    const std::vector<QWidget*>& widgets = m_builder->Controls();
    for (std::size_t i = 0; i < controls.size() && i < widgets.size(); ++i) {
        QWidget* control = widgets[i];
        if ((controls[i].styles & style::kTabStop) != 0 && !control->isHidden() &&
            control->isEnabled()) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TemplateDialog::ShowDefaultFor(QWidget* focused) {
    // The focused push button is the one Enter clicks, so it wears the default frame; elsewhere
    // the frame goes back to the template's default button, if there is one.
    auto* focusedButton = qobject_cast<QPushButton*>(focused);
    QPushButton* framed = focusedButton != nullptr ? focusedButton : m_builder->DefaultButton();
    for (QWidget* control : m_builder->Controls())
        if (auto* button = qobject_cast<QPushButton*>(control))
            button->setDefault(button == framed);
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
    const bool plainKey =
        event->modifiers() == Qt::NoModifier ||
        (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plainKey && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            focused->click();
        } else if (QPushButton* byDefault = m_builder->DefaultButton()) {
            if (byDefault->isEnabled() && byDefault->isVisible())
                byDefault->click();
        } else {
            OnOK();
        }
        return;
    }
    if (plainKey && event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace dialogs::ui
