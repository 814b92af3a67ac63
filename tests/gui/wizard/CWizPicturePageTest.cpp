// The picture page driven as a user would: a real window over a template made in a temporary app
// folder, a scripted file chooser, and files dropped onto it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GuiTestSupport.h"
#include "WizardTestSupport.h"
#include "dialogs/ControlIds.h"
#include "gui/framework/TemplateDialog.h"
#include "gui/wizard/CWizPicturePage.h"
#include "gui/wizard/WaitCursor.h"
#include "imaging/PngWriter.h"
#include "skin/SkinWorkspace.h"
#include "support/FileFixture.h"
#include "support/PhotoJpeg.h"
#include "support/ScriptedChoosers.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using dialogs::ui::TemplateDialog;
using gui_testing::PageScript;
using platform::Rgb;
using testing_support::WriteTextFile;
using wizard::ui::CWizPicturePage;

namespace ids = dialogs::ids::picture;
// The whole filter string the chooser must be given, so the order of entries counts as well. Each
// entry is a label, a bar and its patterns split by semicolons; a double bar ends the list.
constexpr char kFilter[] =
    "All pictures|*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.webp;*.heic;*.heif;*.avif|"
    "Picture Files|*.bmp;*.jpg;*.gif|Bmp Files (*.bmp)|*.bmp|Jpg Files (*.jpg)|*.jpg;*.jpeg|Gif "
    "Files (*.gif)|*.gif|PNG Files (*.png)|*.png|WebP Files (*.webp)|*.webp|HEIC Files "
    "(*.heic)|*.heic;*.heif|AVIF Files (*.avif)|*.avif||";

// QImage::pixel returns an opaque QRgb, so colours read from a grabbed window are compared with
// this type and not with platform::Rgb.
constexpr QRgb kRed = qRgb(255, 0, 0);

// Builds a three-page template and two plain pictures in a temporary app folder, then shows the
// picture page modally under a PageScript. Workspace and choosers live as long as the fixture
// while Run makes a new page each time, so a test can show the page twice and see what carries
// over. Most checks read pixels from a grab of the window, relative to its right edge, where the
// picture is drawn.
class CWizPicturePageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gui_testing::EnsureApplication();
        m_workspace.m_strAppDir = m_appDir.str();
        gui_testing::MakeTemplate(m_appDir.path() / "templates" / "T", {"00", "07", "99"});
        // The folder is joined without a slash in between, so str() already ends in one; the
        // template folder is stored with a closing slash as well.
        m_workspace.m_strTemplateDir = m_appDir.str() + "templates/T/";
        m_workspace.m_aPageNumbers[0] = "00";
        m_workspace.m_aPageNumbers[1] = "07";
        m_workspace.m_aPageNumbers[2] = "99";
        m_workspace.m_nPageCount = 3;
        // Counts from zero, so this is page 00 and index 2 would be page 99.
        m_workspace.m_nPageIndex = 0;
        // The sizes are chosen so that the pictures cover different rows. Drawn 240 wide with the
        // lower edge at 317, red is 180 high and fills rows 137 to 316, while blue is 100 high and
        // fills rows 217 to 316. Row 137 therefore tells red from blue or nothing, and row 316
        // shows the colour of either.
        gui_testing::MakePicture(m_appDir.path() / "red.bmp", 480, 360, Rgb(255, 0, 0));
        gui_testing::MakePicture(m_appDir.path() / "blue.bmp", 240, 100, Rgb(0, 0, 255));
    }

    std::string PathOf(const char* name) const { return (m_appDir.path() / name).string(); }

    // Hands the page only the choosers. The script must end the page, since DoModal blocks until
    // then; leftover or unscripted actions fail the test without losing the code.
    int Run(PageScript& script) {
        CWizPicturePage page(m_workspace, {nullptr, &m_choosers, nullptr, {}});
        const int code = page.DoModal();
        EXPECT_TRUE(script.Done()) << "every scripted action ran";
        EXPECT_EQ(script.Unscripted(), 0);
        return code;
    }

    // Opens the page with a picture already chosen, so the chooser stays closed.
    void ChooseBefore(const char* name) {
        m_workspace.m_strPicturePath = PathOf(name);
        ASSERT_TRUE(m_workspace.m_picture.LoadFromFile(m_workspace.m_strPicturePath));
    }

    // Read from the palette rather than fixed, so the checks for blank areas hold under whatever
    // style the tests run with.
    static QRgb WindowColour(const QWidget& page) {
        return page.palette().color(QPalette::Window).rgb();
    }
    // Plays a drag from outside: the enter event first, and the drop only if the page accepted the
    // enter, as in a real drag. The answer to the enter is returned through accepted. sendEvent
    // delivers at once, so the local mime data lives long enough for both events.
    static void Drop(QWidget& page, const QList<QUrl>& urls, bool* accepted) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(400, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&page, &enter);
        *accepted = enter.isAccepted();
        if (!*accepted)
            return;
        QDropEvent drop(QPointF(400, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &drop);
    }

    testing_support::TempDir m_appDir;
    skin::SkinWorkspace m_workspace;
    testing_support::ScriptedChoosers m_choosers;
};

TEST_F(CWizPicturePageTest, TheCounterNamesTheSkinPageBeingBuilt) {
    struct Row {
        int index, count;
        const char* text;
    };
    // The number shown is the index plus one. The last row has a count of 0 and still reads "1 of
    // 0", so the text is not adjusted to the count.
    const Row rows[] = {
        {0, 3, "Template layout 1 of 3"},
        {1, 3, "Template layout 2 of 3"},
        {0, 0, "Template layout 1 of 0"},
    };
    ChooseBefore("red.bmp");
    for (const Row& row : rows) {
        m_workspace.m_nPageIndex = static_cast<std::int16_t>(row.index);
        m_workspace.m_nPageCount = static_cast<std::int16_t>(row.count);
        PageScript script;
        script.Then(gui_testing::Inspect(
            [&row](TemplateDialog& page) {
                EXPECT_EQ(page.ControlAs<QLabel>(ids::kCounter)->text(),
                          QString::fromUtf8(row.text));
            },
            ids::kContinue));
        EXPECT_EQ(Run(script), wizard::StepNext);
    }
}

TEST_F(CWizPicturePageTest, ShowsTheLayoutOfTheCurrentPageAtHalfSize) {
    ChooseBefore("red.bmp");
    struct Row {
        const char* name;
        int index, count;
        bool layoutShown;
        QRgb body;  // the layout's colour below its band
    };
    // The two layouts differ only in the blue part, 40 against 100, so showing the wrong page is
    // noticed. In the last row the index 20 is below the count 21, so a check against the count
    // alone would not keep the page from looking up a page number that is not there.
    const Row rows[] = {
        {"page 00", 0, 3, true, qRgb(60, 90, 40)},
        {"page 07, the second", 1, 3, true, qRgb(60, 90, 100)},
        {"an index past the count (no masks)", 0, 0, false, 0},
        {"an index past the stored page numbers", 20, 21, false, 0},
    };
    for (const Row& row : rows) {
        m_workspace.m_nPageIndex = static_cast<std::int16_t>(row.index);
        m_workspace.m_nPageCount = static_cast<std::int16_t>(row.count);
        PageScript script;
        script.Then(gui_testing::Inspect(
            [&row](TemplateDialog& page) {
                const QImage shown = page.grab().toImage();
                const QRgb window = WindowColour(page);
                // The layout stands with its corner at (30, 170). At 120 x 147 its last column is
                // 30 + 119 = 149 and its last row is 170 + 146 = 316, which the next checks test
                // from both sides.
                EXPECT_EQ(shown.pixel(30, 170), row.layoutShown ? qRgb(200, 200, 210) : window)
                    << row.name << ": the band at the top";
                EXPECT_EQ(shown.pixel(149, 316), row.layoutShown ? row.body : window) << row.name;
                EXPECT_EQ(shown.pixel(150, 316), window) << row.name << ": 120 wide";
                EXPECT_EQ(shown.pixel(149, 317), window) << row.name << ": 147 high";
            },
            ids::kContinue));
        EXPECT_EQ(Run(script), wizard::StepNext) << row.name;
    }
}

// One picture size and where it must land. The height follows from scaling the width to 240, and
// top is 317 minus that height.
struct DrawCase {
    const char* name;
    int width, height;
    int drawnWidth;  // from the left edge at client width - 250
    int top;         // the first row drawn; negative: above the window
};

TEST_F(CWizPicturePageTest, DrawsThePicture240WideAboveRow317) {
    // Worked through: 480 x 360 halves to 180 high, top 317 - 180 = 137. For 11 x 20 the height is
    // 20 * 240 / 11, cut to 436, so the top is -119. For 100 x 1000 it is 2400 high, top -2083. A
    // picture already 240 wide keeps its 294 rows, top 23.
    const DrawCase cases[] = {
        {"480 x 360 at half size", 480, 360, 240, 137},
        {"11 wide is drawn 239 wide", 11, 20, 239, 317 - 436},
        {"100 x 1000 reaches above the window", 100, 1000, 240, -2083},
        {"240 x 294 at its own size", 240, 294, 240, 23},
    };
    for (const DrawCase& row : cases) {
        // The same file is overwritten for each row and has to be written before ChooseBefore,
        // which loads it into the workspace.
        gui_testing::MakePicture(m_appDir.path() / "p.bmp", row.width, row.height, Rgb(255, 0, 0));
        ChooseBefore("p.bmp");
        PageScript script;
        script.Then(gui_testing::Inspect(
            [&row](TemplateDialog& page) {
                const QImage shown = page.grab().toImage();
                const QRgb window = WindowColour(page);
                // The picture begins 250 from the right edge, so at 240 wide it leaves 10 columns
                // free beside it.
                const int left = page.width() - 250;
                // A tall picture starts above the window, and QImage::pixel may only be asked for
                // points inside the image, so the first visible row is 0 then.
                const int top = std::max(row.top, 0);
                EXPECT_EQ(shown.pixel(left, top), kRed) << row.name;
                EXPECT_EQ(shown.pixel(left + row.drawnWidth - 1, 316), kRed) << row.name;
                EXPECT_EQ(shown.pixel(left + row.drawnWidth, 316), window) << row.name;
                EXPECT_EQ(shown.pixel(left - 1, 316), window) << row.name;
                EXPECT_EQ(shown.pixel(left, 317), window) << row.name << ": the lower edge";
                // Only a picture that starts inside the window has a row above it to look at.
                if (row.top > 0) {
                    EXPECT_EQ(shown.pixel(left, row.top - 1), window) << row.name;
                }
            },
            ids::kContinue));
        EXPECT_EQ(Run(script), wizard::StepNext) << row.name;
    }
}

TEST_F(CWizPicturePageTest, TheChooserOpensByItselfOnlyWhileNoPictureIsChosen) {
    // The answer is queued before the page runs, since the chooser opens without any action of the
    // script.
    m_choosers.ChooseFile(PathOf("red.bmp"));
    PageScript script;
    script.Then([this](TemplateDialog& page) {
        // The chooser comes up after the page is shown, so the script waits for it before looking
        // at the picture.
        EXPECT_TRUE(gui_testing::WaitFor([this] { return m_choosers.FileChoosersShown() == 1; }));
        EXPECT_EQ(m_choosers.FileFilters(), std::vector<std::string>{kFilter});
        EXPECT_EQ(page.grab().toImage().pixel(page.width() - 250, 137), kRed) << "loaded, drawn";
        gui_testing::SaveScreenshot(page, QStringLiteral("wizard_picture"));
        page.ControlAs<QAbstractButton>(ids::kContinue)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepNext);
    EXPECT_EQ(m_workspace.m_strPicturePath, PathOf("red.bmp"));
    EXPECT_FALSE(m_workspace.m_picture.IsEmpty());

    // The next showing offers the same picture without asking.
    m_workspace.m_nPageIndex = 1;
    PageScript again;
    again.Then([this](TemplateDialog& page) {
        // That no chooser opens can only be seen by giving it time to do so; the count then still
        // has to be the 1 of the first showing.
        QTest::qWait(300);
        EXPECT_EQ(m_choosers.FileChoosersShown(), 1);
        EXPECT_EQ(page.grab().toImage().pixel(page.width() - 250, 137), kRed);
        page.ControlAs<QAbstractButton>(ids::kContinue)->click();
    });
    EXPECT_EQ(Run(again), wizard::StepNext);
}

TEST_F(CWizPicturePageTest, TheNextWizardRunStartsTheChooserInTheLastPicturesFolder) {
    fs::create_directories(m_appDir.path() / "photos");
    gui_testing::MakePicture(m_appDir.path() / "photos" / "sea.bmp", 240, 100, Rgb(0, 0, 255));
    // Answers are used in order: the first run picks sea.bmp, and the second is cancelled, as only
    // its starting folder matters.
    m_choosers.ChooseFile((m_appDir.path() / "photos" / "sea.bmp").string());
    m_choosers.ChooseFile(std::nullopt);
    for (int run = 0; run < 2; ++run) {
        // A new run of the wizard: no picture chosen yet.
        m_workspace.m_strPicturePath.clear();
        PageScript script;
        script.Then([this, run](TemplateDialog& page) {
            // The choosers keep counting across runs, so the first run waits for 1 and the second
            // for 2.
            EXPECT_TRUE(gui_testing::WaitFor(
                [this, run] { return m_choosers.FileChoosersShown() == run + 1; }));
            page.ControlAs<QAbstractButton>(ids::kExit)->click();
        });
        Run(script);
    }
    // Fatal, because the next lines index both entries.
    ASSERT_EQ(m_choosers.StartedAt().size(), 2u);
    EXPECT_EQ(m_choosers.StartedAt()[0], "") << "the first run ever starts where the chooser does";
    // Appending an empty name gives the path a closing separator, and paths with and without one
    // compare unequal, so the folder must be passed with its separator.
    EXPECT_EQ(fs::path(m_choosers.StartedAt()[1]), m_appDir.path() / "photos" / "");
}

TEST_F(CWizPicturePageTest, CancellingTheFirstChooserLeavesThePictureAreaBlank) {
    m_choosers.ChooseFile(std::nullopt);
    PageScript script;
    script.Then([this](TemplateDialog& page) {
        EXPECT_TRUE(gui_testing::WaitFor([this] { return m_choosers.FileChoosersShown() == 1; }));
        const QImage shown = page.grab().toImage();
        // One point lies at the left edge near the top, the other in the middle column at row 300,
        // which a picture such as red.bmp would cover.
        for (const QPoint at : {QPoint(page.width() - 250, 10), QPoint(page.width() - 130, 300)})
            EXPECT_EQ(shown.pixel(at), WindowColour(page));
        page.ControlAs<QAbstractButton>(ids::kContinue)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepNext) << "Continue goes on without a picture";
    EXPECT_EQ(m_workspace.m_strPicturePath, "");
    EXPECT_TRUE(m_workspace.m_picture.IsEmpty());
}

TEST_F(CWizPicturePageTest, BrowseTakesTheChosenFileAndCancelReloadsTheOldOne) {
    ChooseBefore("red.bmp");
    // Frees the picture but keeps its path, so a red pixel after cancelling can only come from
    // loading the file again.
    m_workspace.m_picture.FreePicture();
    // The first Browse is cancelled and the second takes blue.bmp; the script below clicks in that
    // order.
    m_choosers.ChooseFile(std::nullopt);
    m_choosers.ChooseFile(PathOf("blue.bmp"));
    PageScript script;
    script.Then([this](TemplateDialog& page) {
        const int left = page.width() - 250;
        // The scripted chooser answers within the click, so the result can be checked on the next
        // line without waiting.
        page.ControlAs<QAbstractButton>(ids::kBrowse)->click();
        EXPECT_EQ(m_workspace.m_strPicturePath, PathOf("red.bmp")) << "kept after cancelling";
        EXPECT_EQ(page.grab().toImage().pixel(left, 137), kRed) << "and loaded again";
        page.ControlAs<QAbstractButton>(ids::kBrowse)->click();
        EXPECT_EQ(m_workspace.m_strPicturePath, PathOf("blue.bmp"));
        const QImage shown = page.grab().toImage();
        EXPECT_EQ(shown.pixel(left, 316), qRgb(0, 0, 255));
        // Blue is only 100 high and starts at row 217, so row 137, red before, must be background
        // again.
        EXPECT_EQ(shown.pixel(left, 137), WindowColour(page)) << "the old picture is gone";
        page.ControlAs<QAbstractButton>(ids::kContinue)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepNext);
    // Both were opened by Browse; with a path already set, the page opened none by itself.
    EXPECT_EQ(m_choosers.FileChoosersShown(), 2);
}

TEST_F(CWizPicturePageTest, AFileThatIsNoPictureLeavesTheAreaBlankWithANote) {
    // The name fits the picture filter but the content is no bitmap, so the file can be chosen and
    // then fails to load.
    WriteTextFile(m_appDir.path() / "notes.bmp", "just some words");
    m_choosers.ChooseFile(PathOf("notes.bmp"));
    PageScript script;
    script.Then([this](TemplateDialog& page) {
        EXPECT_TRUE(gui_testing::WaitFor([this] { return m_choosers.FileChoosersShown() == 1; }));
        gui_testing::SaveScreenshot(page, QStringLiteral("wizard_picture_unreadable"));
        const QImage shown = page.grab().toImage();
        // Where the letters fall depends on the font, so the middle column of the picture area is
        // searched for at least one pixel that differs from the background.
        int marked = 0;
        for (int y = 10; y < 317; ++y)
            marked += shown.pixel(page.width() - 130, y) != WindowColour(page) ? 1 : 0;
        EXPECT_GT(marked, 0) << "a line of text in the picture area";
        page.ControlAs<QAbstractButton>(ids::kContinue)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepNext);
    EXPECT_EQ(m_workspace.m_strPicturePath, PathOf("notes.bmp")) << "kept: no chooser next time";
    EXPECT_TRUE(m_workspace.m_picture.IsEmpty());
}

TEST_F(CWizPicturePageTest, ADroppedFileIsTakenAsIfChosen) {
    ChooseBefore("red.bmp");
    PageScript script;
    script.Then([this](TemplateDialog& page) {
        bool accepted = true;
        // A web address is refused at the enter event, so Drop sends no drop event and the red
        // picture stays.
        Drop(page, {QUrl(QStringLiteral("https://example.com/x.jpg"))}, &accepted);
        EXPECT_FALSE(accepted) << "only local files";
        Drop(page, {QUrl::fromLocalFile(QString::fromStdString(PathOf("blue.bmp")))}, &accepted);
        EXPECT_TRUE(accepted);
        // Compared as paths, not as strings, because a path that went through a URL may come back
        // with other separators on some platforms.
        EXPECT_EQ(fs::path(m_workspace.m_strPicturePath), fs::path(PathOf("blue.bmp")));
        EXPECT_EQ(page.grab().toImage().pixel(page.width() - 250, 316), qRgb(0, 0, 255));
        page.ControlAs<QAbstractButton>(ids::kContinue)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepNext);
    EXPECT_EQ(m_choosers.FileChoosersShown(), 0);
}

TEST_F(CWizPicturePageTest, DroppedPicturesOfTheNewerFormatsAreShown) {
    ASSERT_TRUE(imaging::WritePng(PathOf("red.png"), platform::Surface(480, 360, Rgb(255, 0, 0))));
    const fs::path fixtures = testing_support::PictureFixtures();
    struct Row {
        std::string path;
        int width, height;
    };
    // The sizes are those the loaded picture must report. At 240 wide the 40 x 30 pictures are 180
    // high and the 30 x 40 one is 320, so row 316 lies inside each of them.
    const Row rows[] = {{PathOf("red.png"), 480, 360},
                        {(fixtures / "webp-lossy.webp").string(), 40, 30},
                        {(fixtures / "heic-alpha.heic").string(), 40, 30},
                        {(fixtures / "avif-irot-imir-exif.avif").string(), 30, 40}};
    // Starts from blue so that a drop that changed nothing would show up as a blue bottom row.
    ChooseBefore("blue.bmp");
    PageScript script;
    script.Then([&](TemplateDialog& page) {
        // All files are dropped on the same open window, so each one also has to replace the
        // picture before it.
        for (const Row& row : rows) {
            bool accepted = false;
            Drop(page, {QUrl::fromLocalFile(QString::fromStdString(row.path))}, &accepted);
            EXPECT_TRUE(accepted) << row.path;
            EXPECT_EQ(fs::path(m_workspace.m_strPicturePath), fs::path(row.path));
            const imaging::PixelSize size =
                m_workspace.m_picture.GetPixelSize(platform::Surface(1, 1));
            EXPECT_EQ(size.cx, row.width) << row.path;
            EXPECT_EQ(size.cy, row.height) << row.path;
            // Drawn 240 wide, standing on row 317: its bottom row is the picture's, not blue.
            const QRgb bottom = page.grab().toImage().pixel(page.width() - 250, 316);
            // The colours of the fixtures are not fixed here, so the pixel only has to be neither
            // the starting picture's nor the background's.
            EXPECT_NE(bottom, qRgb(0, 0, 255)) << row.path;
            EXPECT_NE(bottom, page.palette().color(QPalette::Window).rgb()) << row.path;
        }
        page.ControlAs<QAbstractButton>(ids::kContinue)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepNext);
}

TEST_F(CWizPicturePageTest, EachWayOutEndsWithItsCode) {
    struct Row {
        const char* name;
        int button;  // 0: a key, -1: the close box
        int key;
        int expected;
    };
    const Row rows[] = {
        {"Continue", ids::kContinue, 0, wizard::StepNext},
        {"Back", ids::kBack, 0, wizard::StepBack},
        {"Exit", ids::kExit, 0, wizard::StepQuit},
        {"Escape", 0, Qt::Key_Escape, wizard::StepQuit},
        {"the close box", -1, 0, wizard::StepQuit},
    };
    // Chosen once for all rows, as the picture stays in the workspace and keeps the chooser closed
    // at each showing.
    ChooseBefore("red.bmp");
    for (const Row& row : rows) {
        PageScript script;
        script.Then([&row](TemplateDialog& page) {
            // Control ids are positive, so 0 can mean that the key is used and -1 the close box.
            if (row.button > 0)
                page.ControlAs<QAbstractButton>(row.button)->click();
            else if (row.button < 0)
                page.close();
            else
                QTest::keyClick(page.focusWidget(), static_cast<Qt::Key>(row.key));
        });
        EXPECT_EQ(Run(script), row.expected) << row.name;
    }
}

TEST_F(CWizPicturePageTest, TabMovesInTemplateOrder) {
    ChooseBefore("red.bmp");
    PageScript script;
    script.Then([](TemplateDialog& page) {
        // Four tabs from Exit visit the other three buttons and come back to Exit, so the list has
        // five entries and shows that the order is a closed ring.
        const std::vector<QWidget*> expected{page.Control(ids::kExit), page.Control(ids::kBack),
                                             page.Control(ids::kContinue),
                                             page.Control(ids::kBrowse), page.Control(ids::kExit)};
        EXPECT_EQ(gui_testing::TabOrder(page, 4), expected);
        // Escape must quit from any button, so it is sent here with the focus on Browse and not on
        // Exit.
        page.Control(ids::kBrowse)->setFocus();
        QTest::keyClick(page.focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(Run(script), wizard::StepQuit);
}

}  // namespace

namespace {

// Holds the larger levels of every picture loaded meanwhile until released or cancelled, and
// counts the levels that saw their cancel.
class HeldLevels {
  public:
    // The gate is one static hook for all pictures, so only one of these objects may be in use at
    // a time, and it must exist before the picture under test is loaded. The decoding threads run
    // the lambda, which is why both members are atomic.
    HeldLevels() {
        imaging::CLoadedPicture::SetLevelGateForTests([this](int, const std::atomic<bool>& cancel) {
            while (!m_released.load() && !cancel.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Checked after the wait, so a level counts as cancelled only if its flag was set by
            // the time it left the gate.
            if (cancel.load())
                ++m_cancelled;
        });
    }
    // The hook holds a pointer to this object, so it is taken out before the object goes.
    ~HeldLevels() { imaging::CLoadedPicture::SetLevelGateForTests({}); }
    // A copy would not be the object the hook points to, and its destructor would remove the hook
    // early.
    HeldLevels(const HeldLevels&) = delete;
    HeldLevels& operator=(const HeldLevels&) = delete;
    void Release() { m_released.store(true); }
    int Cancelled() const { return m_cancelled.load(); }

  private:
    std::atomic<bool> m_released{false};
    std::atomic<int> m_cancelled{0};
};

// Binary mode matters: text mode on Windows would turn each newline byte of the JPEG into two
// bytes.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The preview shows from the smallest level while the others still decode; Continue waits for
// them under the wait cursor, so the next page finds every level there.
TEST_F(CWizPicturePageTest, ContinueWaitsUnderTheWaitCursorForTheLevelsStillDecoding) {
    // Both kinds of JPEG are run, since baseline and progressive files are decoded differently.
    for (bool progressive : {false, true}) {
        const std::vector<std::uint8_t> jpeg = testing_support::PhotoJpeg(
            2000, 1500, {testing_support::Chroma::Quarter420, 85, progressive});
        WriteBytes(PathOf("photo.jpg"), jpeg);
        // Must stand before ChooseBefore, whose load has to meet the gate already set.
        HeldLevels held;
        ChooseBefore("photo.jpg");
        // If the levels were done already, Continue would have nothing to wait for and the test
        // would prove nothing.
        ASSERT_TRUE(m_workspace.m_picture.IsLoading());
        std::atomic<bool> sawWaitCursor{false};
        // Declared outside the script so that it can be joined after the page has ended.
        std::thread releaser;
        PageScript script;
        script.Then([&](TemplateDialog& page) {
            EXPECT_TRUE(m_workspace.m_picture.IsLoading()) << "shown before the levels end";
            const QImage shown = page.grab().toImage();
            // 2000 x 1500 at 240 wide is 180 high; 120 to the right and 90 up from the lower edge
            // is the middle of the picture.
            EXPECT_NE(shown.pixel(page.width() - 250 + 120, 317 - 90), WindowColour(page))
                << "the preview is drawn";
            // Continue blocks this thread until the levels are released.
            releaser = std::thread([&] {
                // After ten seconds the levels are released even if no wait cursor appeared, so a
                // failure is reported instead of hanging the test.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (wizard::ui::WaitCursor::Shown().load() == 0 &&
                       std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Read before Release, because the cursor may vanish as soon as the levels are let
                // go.
                sawWaitCursor.store(wizard::ui::WaitCursor::Shown().load() > 0);
                held.Release();
            });
            page.ControlAs<QAbstractButton>(ids::kContinue)->click();
        });
        EXPECT_EQ(Run(script), wizard::StepNext);
        // Joined before the result is read; a thread destroyed while still joinable would also end
        // the program.
        releaser.join();
        EXPECT_TRUE(sawWaitCursor.load()) << progressive;
        EXPECT_FALSE(m_workspace.m_picture.IsLoading()) << progressive;
        // Continue has to wait for the levels, not drop them.
        EXPECT_EQ(held.Cancelled(), 0);
        // Every level is the whole decode's: drawn at full size it is the picture itself.
        imaging::CLoadedPicture fresh;
        // The reference picture is loaded without the gate, so its levels are decoded in the plain
        // way.
        imaging::CLoadedPicture::SetLevelGateForTests({});
        ASSERT_TRUE(fresh.LoadFromFile(PathOf("photo.jpg")));
        ASSERT_EQ(fresh.FinishLoading(), imaging::ImageError::None);
        // The full width, half, a quarter and an eighth: each draw matches the size of one level,
        // so every level is compared and not just the largest.
        for (int width : {2000, 1000, 500, 250}) {
            // Keeps the 4 to 3 shape, cut to whole rows: 2000 gives 1500 and 250 gives 187.
            const int height = width * 3 / 4;
            platform::Surface a(width, height), b(width, height);
            ASSERT_TRUE(m_workspace.m_picture.DrawInRect(a, 0, 0, width, height));
            ASSERT_TRUE(fresh.DrawInRect(b, 0, 0, width, height));
            // Only the end of a is passed, which is enough because both surfaces have the same
            // size.
            EXPECT_TRUE(std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin()))
                << progressive << " " << width;
        }
    }
}

// A picture chosen again before the levels of the last one are decoded stops them: its workers
// are cancelled rather than waited for, and the page shows the new picture.
TEST_F(CWizPicturePageTest, APictureChosenAgainCancelsTheLevelsOfTheLastOne) {
    WriteBytes(
        PathOf("photo.jpg"),
        testing_support::PhotoJpeg(2000, 1500, {testing_support::Chroma::Quarter420, 85, true}));
    // Release is never called here, so the workers can leave the gate only by being cancelled; a
    // page that waited for them would not come to an end.
    HeldLevels held;
    ChooseBefore("photo.jpg");
    ASSERT_TRUE(m_workspace.m_picture.IsLoading());
    PageScript script;
    script.Then([this](TemplateDialog& page) {
        bool accepted = false;
        Drop(page, {QUrl::fromLocalFile(QString::fromStdString(PathOf("blue.bmp")))}, &accepted);
        EXPECT_TRUE(accepted);
        page.ControlAs<QAbstractButton>(ids::kContinue)->click();
    });
    EXPECT_EQ(Run(script), wizard::StepNext);
    // The smallest level is not among the held ones, which leaves three to cancel.
    EXPECT_EQ(held.Cancelled(), 3) << "levels 1/4, 1/2 and 1/1";
    EXPECT_FALSE(m_workspace.m_picture.IsLoading());
    EXPECT_EQ(m_workspace.m_picture.GetPixelSize(platform::Surface(1, 1)),
              (imaging::PixelSize{240, 100}));
}

// A run of the wizard frees the picture when it ends; the next run's page loads the path kept
// and shows the same picture at once, without the chooser.
TEST_F(CWizPicturePageTest, APictureFreedWithTheLastRunIsLoadedAgainFromItsPath) {
    // Only the path is set, as after an earlier run; ChooseBefore would have loaded the picture
    // too.
    m_workspace.m_strPicturePath = PathOf("red.bmp");
    ASSERT_TRUE(m_workspace.m_picture.IsEmpty());
    PageScript script;
    script.Then(gui_testing::Inspect(
        [](TemplateDialog& page) {
            // Row 137 is the top row of red.bmp when drawn, so the picture is loaded and in place
            // by the time the script runs.
            EXPECT_EQ(page.grab().toImage().pixel(page.width() - 250, 137), kRed);
        },
        ids::kContinue));
    EXPECT_EQ(Run(script), wizard::StepNext);
    EXPECT_EQ(m_choosers.FileChoosersShown(), 0);
    EXPECT_FALSE(m_workspace.m_picture.IsEmpty());
}
