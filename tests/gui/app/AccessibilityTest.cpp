// What a screen reader and the keyboard reach: every window's accessibility tree walked in the
// process (names, pictures, no two controls of one name), the status panel's announcements, and
// a whole skin built with keys alone.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QSet>
#include <QTest>
#include <filesystem>
#include <map>

#include "GuiTestSupport.h"
#include "WizardTestSupport.h"
#include "device/FolderDeviceLink.h"
#include "dialogs/ControlIds.h"
#include "gui/app/LibraryServices.h"
#include "gui/library/CLibraryDlg.h"
#include "gui/library/QtStatusSink.h"
#include "skin/SkinWorkspace.h"
#include "support/FileFixture.h"
#include "support/ScriptedChoosers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
namespace ids = dialogs::ids;
using dialogs::ui::TemplateDialog;
using gui_testing::PageScript;
using library::ui::CLibraryDlg;
using testing_support::EntryNames;
using testing_support::ReadFileBytes;

// What the walk of one window's tree found wrong; empty when nothing.
struct TreeProblems {
    QStringList unnamed;      // focusable controls without a name
    QStringList duplicated;   // names that two controls (or pictures) share
    QStringList missing;      // expected pictures not in the tree, or without a description
    QStringList undescribed;  // sliders and scroll bars that do not describe their value
};

void Walk(QAccessibleInterface* node, std::map<QString, int>& names,
          std::map<QString, QString>& graphics, TreeProblems& problems) {
    if (node == nullptr || !node->isValid())
        return;
    const QAccessible::State state = node->state();
    auto* widget = qobject_cast<QWidget*>(node->object());
    const bool ownWidget = widget != nullptr && (node->parent() == nullptr ||
                                                 node->parent()->object() != node->object());
    if (ownWidget && !state.invisible) {
        const QString name = node->text(QAccessible::Name);
        const QAccessible::Role role = node->role();
        const bool graphic = role == QAccessible::Graphic;
        if (state.focusable && name.trimmed().isEmpty())
            problems.unnamed << QString::fromLatin1(widget->metaObject()->className());
        if ((state.focusable || graphic) && !name.isEmpty() && ++names[name] == 2)
            problems.duplicated << name;
        if (graphic)
            graphics[name] = node->text(QAccessible::Description);
        const bool valued = role == QAccessible::Slider || role == QAccessible::ScrollBar;
        if (valued && state.focusable && node->text(QAccessible::Description).isEmpty())
            problems.undescribed << name;
    }
    for (int i = 0; i < node->childCount(); ++i)
        Walk(node->child(i), names, graphics, problems);
}

// Walks the window's tree; pictures: the names of the painted pictures it must hold.
TreeProblems CheckTree(QWidget& window, const QStringList& pictures) {
    QAccessible::setActive(true);
    TreeProblems problems;
    std::map<QString, int> names;
    std::map<QString, QString> graphics;
    Walk(QAccessible::queryAccessibleInterface(&window), names, graphics, problems);
    for (const QString& picture : pictures) {
        const auto found = graphics.find(picture);
        if (found == graphics.end() || found->second.isEmpty())
            problems.missing << picture;
    }
    return problems;
}

void ExpectSoundTree(QWidget& window, const QStringList& pictures) {
    const TreeProblems problems = CheckTree(window, pictures);
    EXPECT_TRUE(problems.unnamed.isEmpty()) << problems.unnamed.join(u',').toStdString();
    EXPECT_TRUE(problems.duplicated.isEmpty()) << problems.duplicated.join(u',').toStdString();
    EXPECT_TRUE(problems.missing.isEmpty()) << problems.missing.join(u',').toStdString();
    EXPECT_TRUE(problems.undescribed.isEmpty()) << problems.undescribed.join(u',').toStdString();
}

QString DescriptionOf(QWidget& window, const QString& name) {
    for (QWidget* child : window.findChildren<QWidget*>())
        if (child->accessibleName() == name)
            return child->accessibleDescription();
    return {};
}

// The accessible events sent for one object, by type, while it lives.
class EventRecorder {
  public:
    explicit EventRecorder(QObject* watched) {
        Watched() = watched;
        Seen().clear();
        m_previous = QAccessible::installUpdateHandler(&EventRecorder::Record);
    }
    ~EventRecorder() { QAccessible::installUpdateHandler(m_previous); }
    static std::vector<QAccessible::Event>& Seen() {
        static std::vector<QAccessible::Event> seen;
        return seen;
    }

  private:
    static QObject*& Watched() {
        static QObject* watched = nullptr;
        return watched;
    }
    static void Record(QAccessibleEvent* event) {
        if (event->object() == Watched())
            Seen().push_back(event->type());
    }
    QAccessible::UpdateHandler m_previous = nullptr;
};

class AccessibilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gui_testing::EnsureApplication();
        fs::create_directories(m_appDir.path() / "archive");
        fs::create_directories(m_appDir.path() / "templates");
        fs::copy(fs::path(PALTRUNE_APP_DIR) / "templates" / "Classic",
                 m_appDir.path() / "templates" / "Classic");
        gui_testing::MakePicture(m_pictures.path() / "lake.bmp", 640, 480,
                                 platform::Rgb(40, 120, 90));
        m_choosers.ChooseFile(Picture());
    }

    std::string Picture() const { return (m_pictures.path() / "lake.bmp").string(); }
    fs::path Archive() const { return m_appDir.path() / "archive"; }

    std::unique_ptr<CLibraryDlg> OpenWindow() {
        wizard::ui::WizardServices pages{&m_prompter, &m_choosers, nullptr, {}};
        CLibraryDlg::Services services = app::ui::LibraryServices(m_workspace, pages);
        services.prompter = &m_prompter;
        services.link = &m_link;
        services.appDir = m_appDir.str();
        auto window = std::make_unique<CLibraryDlg>(m_workspace, services);
        gui_testing::OpenWithoutLoop(*window);
        return window;
    }

    testing_support::TempDir m_appDir;
    testing_support::TempDir m_pictures;
    skin::SkinWorkspace m_workspace;
    testing_support::ScriptedPrompter m_prompter;
    testing_support::ScriptedChoosers m_choosers;
    device::FolderDeviceLink m_link{m_appDir.path() / "device"};
};

// Every window of a run, from the library window through the six pages to the pages window.
TEST_F(AccessibilityTest, EveryWindowNamesItsControlsAndHoldsItsPicturesInTheTree) {
    auto window = OpenWindow();
    const QStringList libraryPictures{QStringLiteral("Skin preview")};
    ExpectSoundTree(*window, libraryPictures);
    EXPECT_EQ(DescriptionOf(*window, QStringLiteral("Skin preview")),
              QStringLiteral("No skin selected"));
    const QStringList halfLayout{QStringLiteral("Template layout at half size")};
    const auto checkThen = [](QStringList pictures, PageScript::Action then) {
        return [pictures, then](TemplateDialog& page) {
            SCOPED_TRACE(page.Builder().Template().id);
            ExpectSoundTree(page, pictures);
            // Whatever a page adds lies on its client area, so it scrolls with the controls.
            for (QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                EXPECT_TRUE(child->isAncestorOf(page.Client()))
                    << child->metaObject()->className() << " "
                    << child->accessibleName().toStdString();
            then(page);
        };
    };
    const auto click = gui_testing::ClickOn;
    {
        PageScript script;
        script
            .Then(checkThen(
                {QStringLiteral("A picture of your choice"), QStringLiteral("A layout template"),
                 QStringLiteral("The finished skin")},
                click(ids::intro::kContinue)))
            .Then(checkThen({QStringLiteral("Template preview")},
                            [click](TemplateDialog& page) {
                                EXPECT_EQ(DescriptionOf(page, QStringLiteral("Template preview")),
                                          QStringLiteral("Preview of the template Classic"));
                                page.ControlAs<QLineEdit>(ids::templates::kSkinName)
                                    ->setText(QStringLiteral("lake"));
                                click(ids::templates::kContinue)(page);
                            }))
            .Then([this, checkThen, halfLayout, click](TemplateDialog& page) {
                ASSERT_TRUE(
                    gui_testing::WaitFor([this] { return m_choosers.FileChoosersShown() == 1; }));
                // The page names the file chosen.
                EXPECT_EQ(DescriptionOf(page, QStringLiteral("Your picture")),
                          QStringLiteral("lake.bmp, 640 × 480 pixels"));
                checkThen(halfLayout + QStringList{QStringLiteral("Your picture")},
                          click(ids::picture::kContinue))(page);
            })
            .Then(
                checkThen(halfLayout + QStringList{QStringLiteral("Picture on the page")},
                          [click](TemplateDialog& page) {
                              EXPECT_EQ(page.Control(ids::crop::kScaleBar)->accessibleDescription(),
                                        QStringLiteral("Scale 100 %"));
                              EXPECT_EQ(DescriptionOf(page, QStringLiteral("Picture on the page")),
                                        QStringLiteral("lake.bmp at scale 100 %, horizontal "
                                                       "position 50, vertical position 50"));
                              click(dialogs::kIdCancel)(page);
                          }));
        window->ControlAs<QAbstractButton>(ids::library::kCreateSkin)->click();
        EXPECT_TRUE(script.Done());
    }

    // The blend and finish pages, on a wizard of their own over a skin staged as the crop page
    // leaves it: the run above ended at the crop page.
    PageScript second;
    second.Then(click(ids::intro::kContinue))
        .Then([](TemplateDialog& page) {
            page.ControlAs<QLineEdit>(ids::templates::kSkinName)->setText(QStringLiteral("lake"));
            gui_testing::ClickOn(ids::templates::kContinue)(page);
        })
        .Then(click(ids::picture::kContinue))
        .Then(click(ids::crop::kContinue));
    const QStringList blendPictures{QStringLiteral("Blended page"), QStringLiteral("Font colour")};
    for (int page = 0; page < 4; ++page) {
        if (page > 0)
            second.Then(click(ids::picture::kContinue)).Then(click(ids::crop::kContinue));
        second.Then(checkThen(blendPictures, [this, page](TemplateDialog& blend) {
            if (page == 0) {
                const platform::Color c = m_workspace.m_crFontColor;
                EXPECT_EQ(DescriptionOf(blend, QStringLiteral("Font colour")),
                          QStringLiteral("Font colour %1, %2, %3")
                              .arg(platform::RedOf(c))
                              .arg(platform::GreenOf(c))
                              .arg(platform::BlueOf(c)));
                EXPECT_EQ(blend.Control(ids::blend::kBlendBar)->accessibleDescription(),
                          QStringLiteral("Blend: 50 % picture"));
            }
            gui_testing::ClickOn(ids::blend::kContinue)(blend);
        }));
    }
    second.Then(checkThen({QStringLiteral("The pages of your skin")}, click(dialogs::kIdCancel)));
    window->ControlAs<QAbstractButton>(ids::library::kCreateSkin)->click();
    EXPECT_TRUE(second.Done());
    EXPECT_EQ(second.Unscripted(), 0);

    // The new skin chosen: its preview, then its pages window.
    window->ControlAs<QListWidget>(ids::library::kAvailableList)->setCurrentRow(0);
    EXPECT_EQ(DescriptionOf(*window, QStringLiteral("Skin preview")),
              QStringLiteral("Preview of lake, page 99, 16 bits"));
    ExpectSoundTree(*window, libraryPictures);
    auto& list = *window->ControlAs<QListWidget>(ids::library::kAvailableList);
    const QPoint lake = list.visualItemRect(list.item(0)).center();
    // A double-click is a press, a release and the double-click of the second press.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, lake);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, lake);
    ASSERT_NE(window->PagesWindow(), nullptr);
    ExpectSoundTree(*window->PagesWindow(), {QStringLiteral("Pages")});
    EXPECT_EQ(DescriptionOf(*window->PagesWindow(), QStringLiteral("Pages")),
              QStringLiteral("lake: page 00 at 16 bits, page 01 at 16 bits, page 02 at 16 bits, "
                             "page 99 at 16 bits"));
    window->PagesWindow()->close();
}

// Both lists' names, and the two "Update" buttons told apart, keep their captions.
TEST_F(AccessibilityTest, LibraryControlsAreNamedByTheirLabelsOrOurNames) {
    auto window = OpenWindow();
    const struct {
        int id;
        const char* name;
    } rows[] = {
        {ids::library::kAvailableList, "Available skins"},
        {ids::library::kDeviceList, "Skins on the handheld"},
        {ids::library::kUpdateArchive, "Update the archive list"},
        {ids::library::kUpdateDevice, "Update the handheld list"},
    };
    for (const auto& row : rows) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(window->Control(row.id));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(QAccessible::Name), QString::fromUtf8(row.name)) << row.id;
    }
    EXPECT_EQ(window->ControlAs<QAbstractButton>(ids::library::kUpdateDevice)->text(),
              QStringLiteral("Update"));
    // The labels beside the lists are tied to them.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Available Skins")) {
            EXPECT_EQ(label->buddy(), window->Control(ids::library::kAvailableList));
        }
        if (label->text() == QStringLiteral("Loaded Skins")) {
            EXPECT_EQ(label->buddy(), window->Control(ids::library::kDeviceList));
        }
    }
}

// The status panel is announced as it appears and at every new text. Qt sends accessible events
// only while a screen reader's bridge is active, which the offscreen platform never is: there the
// panel's name alone is checked.
TEST_F(AccessibilityTest, StatusPanelTextReachesTheScreenReader) {
    auto window = OpenWindow();
    QAccessible::setActive(true);
    auto* panel = window->ControlAs<QLabel>(ids::library::kStatusPanel);
    library::ui::QtStatusSink sink(*window, *panel,
                                   *window->ControlAs<QProgressBar>(ids::library::kProgressBar));
    EventRecorder events(panel);
    sink.ShowStatus("Connecting to your BE...");
    if (QAccessible::isActive()) {
        const auto& seen = EventRecorder::Seen();
        EXPECT_NE(std::find(seen.begin(), seen.end(), QAccessible::NameChanged), seen.end());
        EXPECT_NE(std::find(seen.begin(), seen.end(), QAccessible::Alert), seen.end());
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(panel)->text(QAccessible::Name),
              QStringLiteral("Connecting to your BE..."));
    sink.HideStatus();
}

// Keys sent to whatever has the focus in the window, as the keyboard sends them.
void Press(QWidget& window, int key, int times = 1,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The window the user types into is the active one.
    if (!window.isActiveWindow()) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    for (int i = 0; i < times; ++i) {
        QWidget* focused = window.focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);
    }
}

// A whole skin with the keyboard alone: the crop chosen on the canvas, its scroll bars and the
// trackbar, 24 bits on every page and a font colour from the chooser; the archive then holds what
// the command line builds with those settings.
TEST_F(AccessibilityTest, TheKeyboardAloneBuildsASkinWithAChosenCropDepthAndColour) {
    m_choosers.ChooseColorAnswer(platform::Rgb(255, 240, 214));
    auto window = OpenWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Where DoModal puts the focus; the window here was opened without its loop.
    window->Control(ids::library::kAvailableList)->setFocus(Qt::TabFocusReason);
    const auto focusedIs = [](TemplateDialog& page, int id) {
        EXPECT_EQ(page.focusWidget(), page.Control(id)) << id;
    };
    PageScript script;
    script
        .Then([](TemplateDialog& intro) { Press(intro, Qt::Key_Return); })  // intro: "Continue"
        .Then([focusedIs](TemplateDialog& page) {
            focusedIs(page, dialogs::kIdCancel);
            Press(page, Qt::Key_Tab, 3);  // the list, "Continue", the name
            focusedIs(page, ids::templates::kSkinName);
            Press(page, Qt::Key_A, 1, Qt::ControlModifier);
            QTest::keyClicks(page.focusWidget(), QStringLiteral("keys"));
            Press(page, Qt::Key_Return);
        });
    for (int page = 0; page < 4; ++page) {
        script.Then([this, page, focusedIs](TemplateDialog& picture) {
            if (page == 0) {
                ASSERT_TRUE(
                    gui_testing::WaitFor([this] { return m_choosers.FileChoosersShown() == 1; }));
            }
            Press(picture, Qt::Key_Tab, 2);  // from "Exit" past "Back"
            focusedIs(picture, ids::picture::kContinue);
            Press(picture, Qt::Key_Return);
        });
        script.Then([page, focusedIs](TemplateDialog& crop) {
            if (page == 0) {
                Press(crop, Qt::Key_Tab, 3);  // the canvas
                EXPECT_EQ(crop.focusWidget()->accessibleName(),
                          QStringLiteral("Picture on the page"));
                Press(crop, Qt::Key_Right, 3);
                Press(crop, Qt::Key_Down, 2);
                Press(crop, Qt::Key_PageUp);
                Press(crop, Qt::Key_Tab);  // the horizontal scroll bar
                focusedIs(crop, ids::crop::kHorzBar);
                Press(crop, Qt::Key_Left);
                Press(crop, Qt::Key_Tab, 2);  // the trackbar
                focusedIs(crop, ids::crop::kScaleBar);
                Press(crop, Qt::Key_Down, 5);
                Press(crop, Qt::Key_PageDown);
                Press(crop, Qt::Key_Return);  // "Continue", the default button
                return;
            }
            Press(crop, Qt::Key_Tab, 2);  // from "Exit" past "Back"
            focusedIs(crop, ids::crop::kContinue);
            Press(crop, Qt::Key_Return);
        });
        script.Then([page, focusedIs](TemplateDialog& blend) {
            focusedIs(blend, ids::blend::kChange);
            if (page == 0)
                Press(blend, Qt::Key_Return);                 // "Change": the colour chooser
            Press(blend, Qt::Key_Tab, 1, Qt::ShiftModifier);  // the depth, at 16 bits
            focusedIs(blend, ids::blend::kSixteenBits);
            Press(blend, Qt::Key_Down);
            focusedIs(blend, ids::blend::kTwentyFourBits);
            Press(blend, Qt::Key_Return);  // "Continue"
        });
    }
    script.Then([](TemplateDialog& finish) { Press(finish, Qt::Key_Escape); });
    Press(*window, Qt::Key_Tab, 8);  // "Create a Custom Skin ..."
    ASSERT_EQ(window->focusWidget(), window->Control(ids::library::kCreateSkin));
    Press(*window, Qt::Key_Return);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unscripted(), 0);
    EXPECT_TRUE(m_prompter.Messages().empty());

    // 3 steps right, 1 back left: 52; 2 down, a page up: 51; 5 lines and a page (140) down: 245.
    const std::vector<std::string> files = {"keys00.bmp", "keys00.txt", "keys01.bmp", "keys01.txt",
                                            "keys02.bmp", "keys02.txt", "keys99.bmp", "keys99.txt"};
    ASSERT_EQ(EntryNames(Archive()), files);
    testing_support::TempDir cliDir;
    fs::create_directories(cliDir.path() / "templates");
    fs::create_directories(cliDir.path() / "archive");
    fs::copy(fs::path(PALTRUNE_APP_DIR) / "templates" / "Classic",
             cliDir.path() / "templates" / "Classic");
    QProcess cli;
    cli.start(
        QStringLiteral(PALTRUNE_CLI),
        {QStringLiteral("build"), QStringLiteral("--app-dir"), QString::fromStdString(cliDir.str()),
         QStringLiteral("--template"), QStringLiteral("Classic"), QStringLiteral("--name"),
         QStringLiteral("keys"), QStringLiteral("--picture"), QString::fromStdString(Picture()),
         QStringLiteral("--scale"), QStringLiteral("245"), QStringLiteral("--hpos"),
         QStringLiteral("52"), QStringLiteral("--vpos"), QStringLiteral("51"),
         QStringLiteral("--depth"), QStringLiteral("24"), QStringLiteral("--font-color"),
         QStringLiteral("255,240,214")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    for (const std::string& name : files)
        EXPECT_EQ(ReadFileBytes(Archive() / name), ReadFileBytes(cliDir.path() / "archive" / name))
            << name;
}

}  // namespace
