// The finish page: a real window over a staged skin in a temporary app folder, scripted boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QScrollArea>
#include <QTest>
#include <filesystem>
#include <optional>

#include "GuiTestSupport.h"
#include "WizardTestSupport.h"
#include "dialogs/ControlIds.h"
#include "gui/framework/TemplateDialog.h"
#include "gui/wizard/CWizFinishPage.h"
#include "imaging/PageBitmapWriter.h"
#include "skin/SkinWorkspace.h"
#include "support/FileFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using dialogs::ui::TemplateDialog;
using gui_testing::PageScript;
using testing_support::EntryNames;
using testing_support::ReadTextFile;
using testing_support::WriteTextFile;
using wizard::ui::CWizFinishPage;

namespace ids = dialogs::ids::finish;

// Lays out a temporary app folder with an archive folder and a staged skin named S, then shows the
// finish page modally while a PageScript acts on its window. The workspace and the prompter belong
// to the fixture and outlive each page, so a test can read the outcome from them and from the disk
// once Run has returned.
class CWizFinishPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gui_testing::EnsureApplication();
        m_workspace.m_strAppDir = m_appDir.str();
        m_workspace.m_strSkinName = "S";
        // Red differs from the 000,000,000 that the staged texts open with, so a rewritten colour
        // shows: red, 0 and 0 become "255,000,000", three digits each.
        m_workspace.m_crFontColor = platform::Rgb(255, 0, 0);
        fs::create_directories(Archive());
        WriteTextFile(Staged() / "S00.txt", "000,000,000 first page");
        WriteTextFile(Staged() / "S01.txt", "000,000,000 second page");
        // This text has no leading colour and must reach the archive unchanged when nothing was
        // typed.
        WriteTextFile(Staged() / "S99.txt", "A description*");
        // Plain words are enough where only the file's move is checked; the strip test overwrites
        // this file with a real bitmap.
        WriteTextFile(Staged() / "S00.bmp", "page bitmap");
    }

    fs::path Archive() const { return m_appDir.path() / "archive"; }
    fs::path Staged() const { return m_appDir.path() / "temp123"; }

    // DoModal returns only when the page has ended, so the script must be filled before the call
    // and must contain the action that ends the page.
    int Run(PageScript& script) {
        CWizFinishPage page(m_workspace, {&m_prompter, nullptr, nullptr, {}});
        const int code = page.DoModal();
        // These are EXPECT checks because a fatal gtest assertion needs a void function, and the
        // caller still wants the code.
        EXPECT_TRUE(script.Done()) << "every scripted action ran";
        EXPECT_EQ(script.Unscripted(), 0);
        return code;
    }

    testing_support::TempDir m_appDir;
    skin::SkinWorkspace m_workspace;
    testing_support::ScriptedPrompter m_prompter;
};

TEST_F(CWizFinishPageTest, TheSkinIsStampedAndInTheArchiveBeforeThePageShows) {
    PageScript script;
    // The checks run while the window is up, which is what proves that stamping and moving came
    // first.
    script.Then([this](TemplateDialog& page) {
        EXPECT_EQ(EntryNames(Archive()),
                  (std::vector<std::string>{"S00.bmp", "S00.txt", "S01.txt", "S99.txt"}));
        EXPECT_TRUE(EntryNames(Staged()).empty());
        EXPECT_EQ(ReadTextFile(Archive() / "S00.txt"), "255,000,000 first page");
        EXPECT_EQ(ReadTextFile(Archive() / "S01.txt"), "255,000,000 second page");
        EXPECT_EQ(ReadTextFile(Archive() / "S99.txt"), "A description*");
        EXPECT_EQ(page.windowTitle(), QStringLiteral("Morlith 1.0"));
        // The Enter row of the restart test relies on this focus, since it sends its key to the
        // focused widget.
        EXPECT_EQ(page.focusWidget(), page.Control(ids::kCreateAnother));
        gui_testing::SaveScreenshot(page, QStringLiteral("wizard_finish"));
        page.ControlAs<QAbstractButton>(ids::kExit)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepQuit);
    EXPECT_TRUE(m_prompter.Messages().empty());
    EXPECT_EQ(m_workspace.m_strSkinName, "S") << "Exit keeps the name";
    EXPECT_EQ(m_workspace.m_builtSkin, "S") << "the library selects it";
}

TEST_F(CWizFinishPageTest, ItsMessagesComeBeforeThePage) {
    fs::remove_all(Archive());
    // Counted inside the script, because a count taken after Run could not tell a message shown
    // before the page from one shown after it. Starting at 0 makes the check fail if the script
    // never ran.
    std::size_t messagesWhenShown = 0;
    PageScript script;
    script.Then([this, &messagesWhenShown](TemplateDialog& page) {
        messagesWhenShown = m_prompter.Messages().size();
        page.ControlAs<QAbstractButton>(ids::kExit)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepQuit);
    EXPECT_EQ(messagesWhenShown, 1u) << "the archive folder is missing: told once";
    EXPECT_EQ(m_workspace.m_builtSkin, "") << "nothing placed, nothing to select";
    // The four are the three texts and the bitmap that SetUp staged.
    EXPECT_EQ(EntryNames(Staged()).size(), 4u) << "nothing moved, nothing lost";
}

TEST_F(CWizFinishPageTest, CreateAnotherSkinEmptiesTheNameAndRestarts) {
    struct Row {
        const char* name;
        int key;  // 0: click the button, -1: the close box
        int expected;
        const char* nameAfter;
    };
    const Row rows[] = {
        {"Create another skin ...", 0, wizard::StepRestart, ""},
        {"Enter", Qt::Key_Return, wizard::StepRestart, ""},
        {"Escape", Qt::Key_Escape, wizard::StepQuit, "S"},
        {"the close box", -1, wizard::StepQuit, "S"},
    };
    for (const Row& row : rows) {
        // The rows share one workspace and a restart empties the name, so without this line the
        // Escape row would start with "" and could not show that the name is kept.
        m_workspace.m_strSkinName = "S";
        // The picture path must survive both endings; only the name is cleared by a restart.
        m_workspace.m_strPicturePath = "/pictures/kept.jpg";
        PageScript script;
        script.Then([&row](TemplateDialog& page) {
            // Qt's key codes are positive, which leaves 0 and -1 free to stand for the button and
            // the close box.
            if (row.key == 0)
                page.ControlAs<QAbstractButton>(ids::kCreateAnother)->click();
            else if (row.key < 0)
                page.close();
            else
                QTest::keyClick(page.focusWidget(), static_cast<Qt::Key>(row.key));
        });
        EXPECT_EQ(Run(script), row.expected) << row.name;
        EXPECT_EQ(m_workspace.m_strSkinName, row.nameAfter) << row.name;
        EXPECT_EQ(m_workspace.m_strPicturePath, "/pictures/kept.jpg") << row.name;
    }
}

// The finished skin's pages at half size, one under the other, beside the template's controls.
TEST_F(CWizFinishPageTest, AStripShowsEveryPageOfTheFinishedSkin) {
    // Two plain colours tell the pages apart; 240 x 294 is the full size, so each is 120 x 147 in
    // the strip.
    platform::Surface page00(240, 294, platform::Rgb(200, 30, 30));
    platform::Surface page99(240, 294, platform::Rgb(30, 30, 200));
    // Fatal, because without readable page files the strip checks below would mean nothing.
    ASSERT_EQ(imaging::WritePageBitmap((Staged() / "S00.bmp").string(), page00, 24),
              imaging::PageWriteError::None);
    ASSERT_EQ(imaging::WritePageBitmap((Staged() / "S99.bmp").string(), page99, 16),
              imaging::PageWriteError::None);
    // Built here rather than in Run because the script needs the page object itself to reach
    // Strip().
    CWizFinishPage finish(m_workspace, {&m_prompter, nullptr, nullptr, {}});
    PageScript script;
    script.Then([&finish](TemplateDialog& page) {
        const platform::Surface& strip = finish.Strip();
        // A half-size page is 120 wide and has one more pixel on each side, which makes 122, with
        // a margin of 12 to the left and right: 146 in all.
        EXPECT_EQ(strip.Width(), 12 + 122 + 12);
        // Two pages of 147 make 294; the strip must be taller, as there is space around them.
        EXPECT_GT(strip.Height(), 2 * 147);
        // Margin 12 plus the one-pixel edge puts the page's corner at 13, and 60 and 73 more reach
        // its middle, so (73, 86) lies in the first page.
        EXPECT_EQ(strip.GetPixel(13 + 60, 13 + 73), platform::Rgb(200, 30, 30));
        auto* area = page.Client()->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        // Widget geometry is relative to the parent, so the rectangles can be compared directly
        // for controls that share the client area as parent.
        for (QWidget* control : page.Builder().Controls())
            EXPECT_FALSE(area->geometry().intersects(control->geometry()))
                << control->metaObject()->className();
        EXPECT_LE(area->geometry().right(), page.Client()->width());
        gui_testing::SaveScreenshot(page, QStringLiteral("wizard_finish_pages"));
        page.ControlAs<QAbstractButton>(ids::kExit)->click();
    });
    EXPECT_EQ(finish.DoModal(), wizard::StepQuit);
    EXPECT_TRUE(script.Done());
}

TEST_F(CWizFinishPageTest, TheTypedDescriptionIsWrittenInTheDescriptionFormat) {
    // An empty typed means that the user entered no description; an empty archived means that
    // S99.txt must not exist in the archive at all.
    struct Row {
        const char* name;
        std::optional<std::string> typed;
        bool page99;
        std::optional<std::string> archived;
    } rows[] = {
        {"typed words, closed by a star", "Dusk * over the bay", true, "Dusk * over the bay*"},
        {"nothing typed keeps the template's", std::nullopt, true, "A description*"},
        {"a skin without page 99 keeps none", "Words", false, std::nullopt},
    };
    for (const Row& r : rows) {
        // The archive starts empty for each row, or the S99.txt of the second row would still be
        // there when the third expects none.
        fs::remove_all(Archive());
        fs::create_directories(Archive());
        // The run before moved the staged files away, so they are written again; for the third row
        // S99.txt stays absent.
        WriteTextFile(Staged() / "S00.txt", "000,000,000 first page");
        if (r.page99)
            WriteTextFile(Staged() / "S99.txt", "A description*");
        m_workspace.m_description = r.typed;
        PageScript script;
        script.Then(gui_testing::ClickOn(ids::kExit));
        EXPECT_EQ(Run(script), wizard::StepQuit) << r.name;
        const fs::path archived = Archive() / "S99.txt";
        EXPECT_EQ(fs::exists(archived), r.archived.has_value()) << r.name;
        if (r.archived) {
            EXPECT_EQ(ReadTextFile(archived), *r.archived) << r.name;
        }
        // The typed text is used up by the showing, even in the row where no file took it, so it
        // cannot end up in the next skin.
        EXPECT_FALSE(m_workspace.m_description) << r.name;
    }
    // A missing page 99 is no error: the typed words are dropped without a message.
    EXPECT_TRUE(m_prompter.Messages().empty());
}

}  // namespace
