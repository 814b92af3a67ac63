#pragma once
// The intro page (template 110): picture + template = skin. "Continue" and Enter go on to the
// template page; "Exit", Escape and the close box end the wizard.
#include <QIcon>

#include "gui/wizard/DialogPage.h"

class QWidget;

namespace wizard::ui {

class CWizIntroPage final : public DialogPage {
  public:
    // owner nullptr: the application's main window.
    explicit CWizIntroPage(QWidget* owner = nullptr);

    // DoModal opens a fresh window each time; StepNext or StepQuit.

  private:
    void BindControls(dialogs::ui::TemplateDialog& window) override;
    void OnOK() override { EndDialog(StepNext); }

    QIcon m_hIcon;
};

}  // namespace wizard::ui
