// The template page driven as a user would: a real window over template folders made in a
// temporary app folder, scripted message boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "GuiTestSupport.h"
#include "WizardTestSupport.h"
#include "dialogs/ControlIds.h"
#include "gui/framework/TemplateDialog.h"
#include "gui/wizard/CWizTemplatePage.h"
#include "skin/SkinWorkspace.h"
#include "support/FileFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using dialogs::ui::TemplateDialog;
using gui_testing::PageScript;
using platform::MessageResult;
using platform::Rgb;
using testing_support::WriteBmp24;
using testing_support::WriteTextFile;
using wizard::ui::CWizTemplatePage;

namespace ids = dialogs::ids::templates;
// Compared in full with the recorded message text, so a change of wording on the page has to be
// made here as well.
constexpr char kNoName[] = "You must enter a name for your new skin";

// Each test gets its own fixture object, so the folder, workspace and prompter start fresh per
// test. Within one test they are shared by every Run: the page is built anew each time, and what
// one run leaves for the next travels in m_workspace.
class CWizTemplatePageTest : public ::testing::Test {
  protected:
    // The application object has to exist before a page, being a widget, is built. The archive
    // folder is made here, but the templates folder is not, so a test can also cover its absence.
    void SetUp() override {
        gui_testing::EnsureApplication();
        m_workspace.m_strAppDir = m_appDir.str();
        fs::create_directories(m_appDir.path() / "archive");
    }

    fs::path Templates() const { return m_appDir.path() / "templates"; }

    // Runs the page once with the actions; its step code.
    int Run(PageScript& script) {
        // The page works directly on the fixture's workspace and prompter, which is why tests can
        // inspect both after the page is gone.
        CWizTemplatePage page(m_workspace, {&m_prompter, nullptr, nullptr, {}});
        const int code = page.DoModal();
        // The expectations inside an action count only if the action ran. Without this check a
        // page that closed early would pass with none of them evaluated.
        EXPECT_TRUE(script.Done()) << "every scripted action ran";
        EXPECT_EQ(script.Unscripted(), 0);
        return code;
    }

    static QStringList Entries(const TemplateDialog& page) {
        return gui_testing::ListEntries(page, ids::kTemplateList);
    }
    // The box opens with the workspace's skin name, so it is cleared first. The text then arrives
    // as key events and passes through the box's normal input handling, which setText would
    // bypass. An empty name just leaves the box cleared.
    static void TypeName(TemplateDialog& page, const QString& name) {
        auto* edit = page.ControlAs<QLineEdit>(ids::kSkinName);
        edit->clear();
        QTest::keyClicks(edit, name);
    }
    // Found by type, not by control id, so it relies on the page having a single QPlainTextEdit; a
    // second one would make the result ambiguous. Null when there is none.
    static QPlainTextEdit* DescriptionOf(const TemplateDialog& page) {
        return page.findChild<QPlainTextEdit*>();
    }
    // Taken from the palette because the window colour depends on the style in use; a fixed value
    // would tie the pixel checks to one platform.
    static QRgb WindowColour(const QWidget& page) {
        return page.palette().color(QPalette::Window).rgb();
    }

    // Declared first and therefore destroyed last, after the workspace that holds its path.
    testing_support::TempDir m_appDir;
    skin::SkinWorkspace m_workspace;
    testing_support::ScriptedPrompter m_prompter;
};

TEST_F(CWizTemplatePageTest, ListsTheTemplateFoldersSortedWithTheFirstChosen) {
    // The folders are made out of order, so a list in order of creation would fail.
    gui_testing::MakeTemplate(Templates() / "beta", {"00"});
    gui_testing::MakeTemplate(Templates() / "Alpha", {"00", "01"});
    gui_testing::MakeTemplate(Templates() / "gamma", {"00"});
    // A plain file beside the folders: only directories may be listed.
    WriteTextFile(Templates() / "readme.txt", "not a template");
    m_workspace.m_strSkinName = "sunset";

    PageScript script;
    script.Then(gui_testing::Inspect(
        [this](TemplateDialog& page) {
            EXPECT_EQ(page.windowTitle(), QStringLiteral("Morlith 1.0"));
            EXPECT_EQ(Entries(page), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"),
                                                  QStringLiteral("gamma")}));
            EXPECT_EQ(page.ControlAs<QListWidget>(ids::kTemplateList)->currentRow(), 0);
            // The first template is already in the workspace when the page opens, without a click.
            // The path is joined with no separator, so m_appDir.str() has to end in one, and the
            // page has to add the closing slash.
            EXPECT_EQ(m_workspace.m_strTemplateDir, m_appDir.str() + "templates/Alpha/");
            EXPECT_EQ(page.ControlAs<QLineEdit>(ids::kSkinName)->text(), QStringLiteral("sunset"));
            EXPECT_EQ(page.focusWidget(), page.Control(ids::kExit)) << "the first tab stop";
            gui_testing::SaveScreenshot(page, QStringLiteral("wizard_template"));
        },
        ids::kExit));
    EXPECT_EQ(Run(script), wizard::StepQuit);
    EXPECT_TRUE(m_prompter.Messages().empty());
}

TEST_F(CWizTemplatePageTest, ChoosingAnotherTemplateShowsItsPreview) {
    gui_testing::MakeTemplate(Templates() / "A", {"00"});
    gui_testing::MakeTemplate(Templates() / "B", {"00"});
    // The colour differs from the band in template00.bmp, so the later pixel check can tell the
    // preview from the fallback image.
    WriteBmp24(Templates() / "B" / "preview.bmp", platform::Surface(240, 294, Rgb(250, 20, 20)));

    PageScript script;
    script.Then([this](TemplateDialog& page) {
        // Top-left pixel of the preview area. The area is 240 wide and starts 250 from the right
        // edge, which leaves a margin of 10.
        const QPoint corner(page.width() - 250, 10);
        EXPECT_EQ(page.grab().toImage().pixel(corner), qRgb(200, 200, 210))
            << "template00.bmp's band, as A has no preview.bmp";
        // The list signals the change before setCurrentRow returns, so the workspace can be
        // checked on the next line. grab() renders the page itself, so no paint event has to be
        // awaited.
        page.ControlAs<QListWidget>(ids::kTemplateList)->setCurrentRow(1);
        EXPECT_EQ(m_workspace.m_strTemplateDir, m_appDir.str() + "templates/B/");
        EXPECT_EQ(page.grab().toImage().pixel(corner), qRgb(250, 20, 20));
        page.ControlAs<QAbstractButton>(ids::kExit)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepQuit);
}

TEST_F(CWizTemplatePageTest, TheNextRunStartsWithTheTemplateChosenLast) {
    gui_testing::MakeTemplate(Templates() / "A", {"00"});
    gui_testing::MakeTemplate(Templates() / "B", {"00"});
    // Opens the page, checks which row it starts on, selects the given row and exits. A row of -1
    // leaves the selection alone, so the run shows only what was remembered.
    const auto runChoosing = [this](int row, int expectedFirst) {
        PageScript script;
        script.Then([&](TemplateDialog& page) {
            auto* list = page.ControlAs<QListWidget>(ids::kTemplateList);
            EXPECT_EQ(list->currentRow(), expectedFirst);
            if (row >= 0)
                list->setCurrentRow(row);
            page.ControlAs<QAbstractButton>(ids::kExit)->click();
        });
        EXPECT_EQ(Run(script), wizard::StepQuit);
    };
    // The first run opens on A (row 0) and picks B (row 1); the second has to open on row 1 and
    // changes nothing, so B is still the workspace's template.
    runChoosing(1, 0);
    runChoosing(-1, 1);
    EXPECT_EQ(m_workspace.m_strTemplateDir, m_appDir.str() + "templates/B/");
    // A remembered template that is gone leaves the first one chosen.
    fs::remove_all(Templates() / "B");
    // C takes over row 1 from B. A page that remembered the row number instead of the folder would
    // open on 1 here; 0 is expected.
    gui_testing::MakeTemplate(Templates() / "C", {"00"});
    runChoosing(-1, 0);
}

struct PreviewCase {
    const char* name;
    int width, height;  // of preview.bmp; 0: none, and no template00.bmp either
    QPoint inside;      // relative to the preview's corner: preview pixels
    QPoint outside;     // window colour
};

TEST_F(CWizTemplatePageTest, PaintsThePreviewUnscaledWithTheWindowAroundIt) {
    // The area is 240 x 294, so its last pixel is (239, 293), and x = 240 or y = 294 lies just
    // outside. The 100 x 80 row rules out scaling: a stretched bitmap would be blue at (100, 80),
    // where the window colour is expected.
    const PreviewCase cases[] = {
        {"a page-sized preview fills the area", 240, 294, {239, 293}, {240, 0}},
        {"of a larger one only the top-left page shows", 300, 400, {239, 293}, {240, 294}},
        {"a smaller one has the window around it", 100, 80, {99, 79}, {100, 80}},
        {"no loadable preview leaves the window", 0, 0, {-1, -1}, {120, 147}},
    };
    for (const PreviewCase& row : cases) {
        // Every row reuses folder T, so it is emptied first; otherwise the last row would still
        // find the 100 x 80 preview of the row before.
        fs::remove_all(Templates());
        const fs::path folder = Templates() / "T";
        fs::create_directories(folder);
        // With width 0 there is no preview.bmp, and template00.bmp exists but holds text, so
        // neither the preview nor its fallback can be loaded.
        if (row.width > 0)
            WriteBmp24(folder / "preview.bmp",
                       platform::Surface(row.width, row.height, Rgb(0, 0, 255)));
        else
            WriteTextFile(folder / "template00.bmp", "not a bitmap");
        PageScript script;
        script.Then([&row](TemplateDialog& page) {
            const QImage shown = page.grab().toImage();
            const QPoint corner(page.width() - 250, 10);
            // A negative x marks the row that has no preview pixels to check.
            if (row.inside.x() >= 0) {
                EXPECT_EQ(shown.pixel(corner), qRgb(0, 0, 255)) << row.name;
                EXPECT_EQ(shown.pixel(corner + row.inside), qRgb(0, 0, 255)) << row.name;
            }
            EXPECT_EQ(shown.pixel(corner + row.outside), WindowColour(page)) << row.name;
            page.ControlAs<QAbstractButton>(ids::kExit)->click();
        });
        EXPECT_EQ(Run(script), wizard::StepQuit) << row.name;
    }
}

// One press of Continue: the name typed, the replies queued for the message boxes in order, and
// the expected step code and full message texts. The last field says whether the archived
// Moon00.txt survives.
struct ContinueCase {
    const char* name;
    const char* typed;
    std::vector<MessageResult> answers;
    int expected;
    std::vector<std::string> messages;
    bool oldSkinStays;
};

TEST_F(CWizTemplatePageTest, ContinueStagesTheSkinOrStays) {
    // The question quotes the typed name, so this text fits only the rows that type Moon.
    const std::string existing =
        "The skin named \"Moon\" already exists in the skin Archive.\nDo you want to delete the "
        "old skin?";
    // The single blank shows that the name is not trimmed before the check for emptiness. Only the
    // two Moon rows match the archived file and so meet the question; after Yes the old file must
    // be gone by the time the page returns, not at some later step.
    const ContinueCase cases[] = {
        {"a new name is staged", "sunset", {}, wizard::StepNext, {}, true},
        {"one blank is a name", " ", {}, wizard::StepNext, {}, true},
        {"an empty name is refused", "", {}, wizard::StepStay, {kNoName}, true},
        {"keeping the archived skin stays",
         "Moon",
         {MessageResult::No},
         wizard::StepStay,
         {existing},
         true},
        {"replacing it deletes it at once",
         "Moon",
         {MessageResult::Yes},
         wizard::StepNext,
         {existing},
         false},
    };
    for (const ContinueCase& row : cases) {
        gui_testing::MakeTemplate(Templates() / "T", {"00", "01"});
        // Written again for each row, since a row that answers Yes deletes it and the rows must
        // not depend on their order.
        WriteTextFile(m_appDir.path() / "archive" / "Moon00.txt", "000,000,000 old");
        // Drops the messages and replies of the previous row. It is assigned in place, so the
        // address handed to the page in Run stays the same.
        m_prompter = testing_support::ScriptedPrompter();
        for (MessageResult answer : row.answers)
            m_prompter.Answer(answer);
        PageScript script;
        script.Then([&row](TemplateDialog& page) {
            TypeName(page, QString::fromUtf8(row.typed));
            page.ControlAs<QAbstractButton>(ids::kContinue)->click();
        });
        EXPECT_EQ(Run(script), row.expected) << row.name;
        EXPECT_EQ(m_prompter.Texts(), row.messages) << row.name;
        // Checked for refused rows too: the name reaches the workspace even when the page stays.
        EXPECT_EQ(m_workspace.m_strSkinName, row.typed) << "read as typed: " << row.name;
        EXPECT_EQ(fs::exists(m_appDir.path() / "archive" / "Moon00.txt"), row.oldSkinStays)
            << row.name;
        // The test does not empty temp123 between rows; the typed name within the file names ties
        // the check to the current row.
        if (row.expected == wizard::StepNext) {
            const fs::path staged = m_appDir.path() / "temp123";
            // Pages take the skin's name in place of the template's: sunset gives sunset01.bmp and
            // sunset99.txt. The description page 99 is not counted, so pages 00 and 01 make a page
            // count of 2.
            EXPECT_TRUE(fs::exists(staged / (std::string(row.typed) + "01.bmp"))) << row.name;
            EXPECT_TRUE(fs::exists(staged / (std::string(row.typed) + "99.txt"))) << row.name;
            EXPECT_EQ(m_workspace.m_nPageCount, 2) << row.name;
            EXPECT_EQ(m_workspace.m_crFontColor, Rgb(10, 20, 30)) << row.name;
        }
    }
}

TEST_F(CWizTemplatePageTest, ANameThatIsNoFileNameIsRefusedWithTheReason) {
    gui_testing::MakeTemplate(Templates() / "T", {"00"});
    PageScript script;
    script.Then([](TemplateDialog& page) {
        TypeName(page, QStringLiteral("a/b"));
        page.ControlAs<QAbstractButton>(ids::kContinue)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepStay);
    // Fatal on purpose, since the next line indexes the first message.
    ASSERT_EQ(m_prompter.Messages().size(), 1u);
    EXPECT_NE(m_prompter.Messages()[0].text.find('/'), std::string::npos)
        << m_prompter.Messages()[0].text;
    // The refusal has to come before anything is staged, so not even the folder may exist.
    EXPECT_FALSE(fs::exists(m_appDir.path() / "temp123"));
}

TEST_F(CWizTemplatePageTest, WithoutTemplatesTheListIsEmptyAndContinueSaysSo) {
    // First with no templates folder at all, then with an empty one; both must behave alike.
    for (const bool folderExists : {false, true}) {
        fs::remove_all(Templates());
        if (folderExists)
            fs::create_directories(Templates());
        m_prompter = testing_support::ScriptedPrompter();
        // A stale value, to show that the page clears the template folder when there is nothing to
        // choose, instead of leaving the old path in use.
        m_workspace.m_strTemplateDir = "left over/";
        PageScript script;
        script.Then([this](TemplateDialog& page) {
            EXPECT_TRUE(Entries(page).isEmpty());
            EXPECT_EQ(m_workspace.m_strTemplateDir, "");
            page.ControlAs<QAbstractButton>(ids::kContinue)->click();
        });
        EXPECT_EQ(Run(script), wizard::StepStay) << folderExists;
        ASSERT_EQ(m_prompter.Messages().size(), 1u);
        EXPECT_NE(m_prompter.Messages()[0].text.find("No layout template"), std::string::npos);
    }
}

struct KeyCase {
    const char* name;
    int focusOn;  // control given the focus first; 0: as the page opens
    int key;      // 0: the close box
    int expected;
};

TEST_F(CWizTemplatePageTest, EnterEscapeAndTheCloseBox) {
    gui_testing::MakeTemplate(Templates() / "T", {"00"});
    // Return and the keypad's Enter are different key codes in Qt, and each is covered once. No
    // name is typed here, so the StepNext rows rely on the name box opening with a non-empty name;
    // an empty one would be refused.
    const KeyCase cases[] = {
        {"Enter in the name box is Continue", ids::kSkinName, Qt::Key_Return, wizard::StepNext},
        {"Enter in the list is Continue", ids::kTemplateList, Qt::Key_Enter, wizard::StepNext},
        {"Escape is Exit", ids::kSkinName, Qt::Key_Escape, wizard::StepQuit},
        {"the close box is Exit", 0, 0, wizard::StepQuit},
    };
    for (const KeyCase& row : cases) {
        // The Enter rows stage a skin, so its folder is removed to let each row start without the
        // files of the last.
        fs::remove_all(m_appDir.path() / "temp123");
        PageScript script;
        script.Then([&row](TemplateDialog& page) {
            // This row has no control to focus, so it must return before the lookups below use
            // focusOn.
            if (row.key == 0) {
                page.close();
                return;
            }
            // The key is sent to the focused control, not to the page, so the test also covers its
            // way from the child up to the dialog.
            page.Control(row.focusOn)->setFocus();
            QTest::keyClick(page.Control(row.focusOn), static_cast<Qt::Key>(row.key));
        });
        EXPECT_EQ(Run(script), row.expected) << row.name;
    }
}

TEST_F(CWizTemplatePageTest, TabMovesInTemplateOrder) {
    gui_testing::MakeTemplate(Templates() / "T", {"00"});
    PageScript script;
    script.Then([](TemplateDialog& page) {
        // The description box follows the name, the last of the template's tab stops.
        const std::vector<QWidget*> expected{
            page.Control(ids::kExit), page.Control(ids::kTemplateList),
            page.Control(ids::kContinue), page.Control(ids::kSkinName), DescriptionOf(page)};
        // Four Tab steps give five widgets, as the starting one counts too; that is the Exit
        // button, which has the focus when the page opens.
        EXPECT_EQ(gui_testing::TabOrder(page, 4), expected);
        page.ControlAs<QAbstractButton>(ids::kExit)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepQuit);
}

TEST_F(CWizTemplatePageTest, TheDescriptionBoxStartsWithTheTemplatesWords) {
    gui_testing::MakeTemplate(Templates() / "A", {"00"});
    gui_testing::MakeTemplate(Templates() / "B", {"00"});
    // The trailing asterisk and the line end belong to the file's format and must not show in the
    // box: only "Bold lines" is expected below.
    WriteTextFile(Templates() / "B" / "text99.txt", "Bold lines*\r\n");
    gui_testing::MakeTemplate(Templates() / "C", {"00"});
    // Without text99.txt the template has no description page, which must leave the box empty and
    // disabled.
    fs::remove(Templates() / "C" / "text99.txt");
    PageScript script;
    script.Then([](TemplateDialog& page) {
        QPlainTextEdit* box = DescriptionOf(page);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_EQ(box->toPlainText(), QStringLiteral("A test template"));
        // Below the name, clear of every control of the template.
        EXPECT_GT(box->geometry().top(), page.Control(ids::kSkinName)->geometry().bottom());
        EXPECT_LT(box->geometry().bottom(), page.Control(ids::kContinue)->geometry().top());
        auto* list = page.ControlAs<QListWidget>(ids::kTemplateList);
        list->setCurrentRow(1);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("Bold lines"));
        list->setCurrentRow(2);
        EXPECT_FALSE(box->isEnabled()) << "a template without a description page";
        EXPECT_TRUE(box->toPlainText().isEmpty());
        page.ControlAs<QAbstractButton>(ids::kExit)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepQuit);
    // Selecting templates changes the box's text from code. That must not count as typing, or the
    // words of the last template shown would be stored as the user's own.
    EXPECT_FALSE(m_workspace.m_description) << "untouched: the template's words stay as they are";
}

// What is typed is the skin's description: at most 259 bytes, cut on a character; it stays over
// a refused "Continue" and while other templates are browsed.
TEST_F(CWizTemplatePageTest, TypedWordsBecomeTheSkinsDescription) {
    gui_testing::MakeTemplate(Templates() / "A", {"00"});
    gui_testing::MakeTemplate(Templates() / "B", {"00"});
    gui_testing::MakeTemplate(Templates() / "C", {"00"});
    fs::remove(Templates() / "C" / "text99.txt");
    {
        PageScript refused;
        refused.Then([](TemplateDialog& page) {
            QPlainTextEdit* box = DescriptionOf(page);
            box->clear();
            // An asterisk inside typed text is kept as it is, unlike the one that ends a line in a
            // template's file.
            QTest::keyClicks(box, QStringLiteral("My own * words"));
            TypeName(page, QString());
            page.ControlAs<QAbstractButton>(ids::kContinue)->click();  // refused: no name
        });
        EXPECT_EQ(Run(refused), wizard::StepStay);
        // Stored although Continue was refused, which is what lets the next page open with these
        // words.
        EXPECT_EQ(m_workspace.m_description, "My own * words");
    }
    PageScript staged;
    staged.Then([](TemplateDialog& page) {
        QPlainTextEdit* box = DescriptionOf(page);
        // The page is a new one with template A chosen, so the workspace's words have to win over
        // those of the template.
        EXPECT_EQ(box->toPlainText(), QStringLiteral("My own * words"));
        auto* list = page.ControlAs<QListWidget>(ids::kTemplateList);
        list->setCurrentRow(1);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("My own * words"));
        list->setCurrentRow(2);  // no description page: nothing to keep the words in
        EXPECT_FALSE(box->isEnabled());
        EXPECT_TRUE(box->toPlainText().isEmpty());
        // Back from the template without a description page: the emptied box must not have
        // overwritten the typed words.
        list->setCurrentRow(1);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("My own * words"));
        box->setPlainText(QString(257, QLatin1Char('a')) + QStringLiteral("\u00e9\u00e9"));
        EXPECT_EQ(box->toPlainText(), QString(257, QLatin1Char('a')) + QStringLiteral("\u00e9"));
        TypeName(page, QStringLiteral("dawn"));
        page.ControlAs<QAbstractButton>(ids::kContinue)->click();
    });
    EXPECT_EQ(Run(staged), wizard::StepNext);
    // The workspace holds UTF-8: 257 letters plus the two bytes C3 A9 make the full 259.
    EXPECT_EQ(m_workspace.m_description, std::string(257, 'a') + "\xC3\xA9");
}

}  // namespace
