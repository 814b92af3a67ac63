#pragma once
// Driving the wizard's page windows in tests: a script of actions, one for each page window that
// shows, and stand-ins for pages that are not windows here.
#include <QObject>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "skin/SkinWorkspace.h"
#include "wizard/WizardPage.h"

class QWidget;

namespace dialogs::ui {
class TemplateDialog;
}

namespace gui_testing {

// Runs the next action on every page window (a TemplateDialog of the wizard) that shows, once it
// is on the screen. A window that shows when the script is used up is counted and left with
// Escape, so a test that goes astray ends instead of hanging.
class PageScript final : public QObject {
  public:
    using Action = std::function<void(dialogs::ui::TemplateDialog& page)>;

    PageScript();
    ~PageScript() override;

    PageScript& Then(Action action);
    // The template ids of the windows shown, in order.
    const std::vector<int>& Shown() const { return m_shown; }
    int Unscripted() const { return m_unscripted; }
    bool Done() const { return m_actions.empty(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RunNext(dialogs::ui::TemplateDialog* page);

    std::deque<Action> m_actions;
    std::vector<int> m_shown;
    int m_unscripted = 0;
};

// Common actions.
PageScript::Action ClickOn(int controlId);
PageScript::Action PressKey(int key);  // a Qt::Key, sent to the focused control
PageScript::Action Inspect(std::function<void(dialogs::ui::TemplateDialog& page)> check,
                           int thenClick);

// Processes events until pred holds or about two seconds passed; whether it held.
bool WaitFor(const std::function<bool()>& pred);

// How a stand-in page ends, in order of its showings; Continue once the script is used up.
enum class Ending { Continue, Back, Exit };

// A page that is not a window here. Each showing ends as the next of its endings says, Continue
// once they are used up: Continue does the page's work and ends with the code the work returns,
// Back ends with StepBack and Exit with the page's quit code.
class StandInPage final : public wizard::WizardPage {
  public:
    using Work = std::function<std::int16_t(skin::SkinWorkspace& workspace)>;

    StandInPage(skin::SkinWorkspace& workspace, std::int16_t quitCode, Work onContinue)
        : m_workspace(workspace), m_quitCode(quitCode), m_onContinue(std::move(onContinue)) {}
    std::int16_t DoModal() override;
    int Showings() const { return m_showings; }
    // Starts over with these endings.
    void Reset(std::deque<Ending> endings) {
        m_endings = std::move(endings);
        m_showings = 0;
    }

  private:
    skin::SkinWorkspace& m_workspace;
    std::int16_t m_quitCode;
    Work m_onContinue;
    std::deque<Ending> m_endings;
    int m_showings = 0;
};

// The crop page as the user leaves its controls alone: "Continue" composes the canvas at scale
// 100 and positions 50, 50; "Exit" ends with StepQuitCrop.
StandInPage CropStandIn(skin::SkinWorkspace& workspace);
// The blend page at its starting values: "Continue" loads the layout image and the mask of the
// current page, mixes at blend position 100, writes the staged page at 16 bits and moves on to
// the next page number (StepNextPage) or, after the last, to the finish page; "Exit" ends with
// StepQuit.
StandInPage BlendStandIn(skin::SkinWorkspace& workspace);

// A small template folder: for every page number templateNN.bmp (a plain colour with a band),
// maskNN.bmp (left half black, right half white) and textNN.txt beginning with fontPrefix, plus
// template99.bmp and text99.txt (the description).
void MakeTemplate(const std::filesystem::path& folder, const std::vector<std::string>& pages,
                  const std::string& fontPrefix = "010,020,030");

// A plain colour picture file of the size, as a 24-bit bitmap.
void MakePicture(const std::filesystem::path& path, int width, int height, platform::Color colour);

}  // namespace gui_testing
