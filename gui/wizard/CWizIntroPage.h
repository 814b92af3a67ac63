#pragma once
// The intro page (template 110): picture + template = skin. "Continue" and Enter go on to the
// template page; "Exit", Escape and the close box end the wizard.
#include <QIcon>

#include "wizard/WizardPage.h"

class QWidget;

namespace wizard::ui {

class CWizIntroPage final : public WizardPage {
  public:
    // owner nullptr: the application's main window.
    explicit CWizIntroPage(QWidget* owner = nullptr);

    // Opens a fresh window each time; StepNext or StepQuit.
    std::int16_t DoModal() override;

  private:
    QWidget* m_pOwner;
    QIcon m_hIcon;
};

}  // namespace wizard::ui
