#pragma once
// The picture page (template 105): which page of the template comes next, its layout image at
// half size, and the user's picture, chosen with "Browse" or dropped onto the page. While no
// picture has been chosen the chooser opens by itself shortly after the page shows.
#include <string>

#include "platform/Surface.h"
#include "wizard/WizardPage.h"
#include "gui/wizard/WizardServices.h"

namespace skin {
struct SkinWorkspace;
}

namespace wizard::ui {

class CWizPicturePage final : public WizardPage {
  public:
    // The chooser's filter list.
    static constexpr char kPictureFilter[] =
        "Picture Files|*.bmp;*.jpg;*.gif|Bmp Files (*.bmp)|*.bmp|Jpg Files (*.jpg)|*.jpg;*.jpeg|"
        "Gif Files (*.gif)|*.gif||";
    // The counter's text, for the page index (from 0) and the page count.
    static std::string CounterText(int pageIndex, int pageCount);

    CWizPicturePage(skin::SkinWorkspace& workspace, const WizardServices& services);

    // Opens a fresh window each time: StepNext, StepBack or StepQuit.
    std::int16_t DoModal() override;

    // Loads templateNN.bmp of the current page number from the template folder; empty when it
    // does not load, or when the page index names no recorded page number.
    void LoadLayoutImage();
    const platform::Surface& Layout() const { return m_dcLayout; }

  private:
    skin::SkinWorkspace& m_workspace;
    WizardServices m_services;
    platform::Surface m_dcLayout;  // empty: no layout image loaded
};

}  // namespace wizard::ui
