// The blend page driven through its window: the timer's first mix, the trackbar, the colour
// chooser, the depth and the staged page files it writes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "GuiTestSupport.h"
#include "dialogs/ControlIds.h"
#include "gui/framework/TemplateDialog.h"
#include "gui/wizard/CWizBlendPage.h"
#include "imaging/Dither16.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/PageMixer.h"
#include "imaging/decoders/BmpReader.h"
#include "platform/Choosers.h"
#include "skin/SkinWorkspace.h"
#include "support/FileFixture.h"
#include "support/ScriptedChoosers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"
#include "wizard/ComposeCanvas.h"

namespace {

namespace ids = dialogs::ids::blend;

namespace fs = std::filesystem;
using dialogs::ui::TemplateDialog;
using platform::Color;
using platform::Rgb;
using platform::Surface;
using wizard::ui::CWizBlendPage;

// The result Show() closes the window with when the test body has left it open. Tests that check
// Show()'s return value compare it with a wizard step, so they must end the page themselves.
constexpr int kStillOpen = 99;

// A picture with something different in every pixel's channels.
Surface Gradient(int width, int height, int seed) {
    // The three channels move at different rates, so a shifted, mirrored or transposed page does
    // not compare equal to the right one. With seed 40 the pixel at (1, 2) is Rgb(1 + 40, 2 + 80,
    // 3 + 120) = Rgb(41, 82, 123).
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.SetPixel(x, y, Rgb(x + seed, y + 2 * seed, x + y + 3 * seed));
    return s;
}

// Holds a temporary application directory with a three-page template, a workspace set up by hand
// and one page object. A test may call Show() several times on the same m_page and m_workspace, so
// the page index, the blend position and the dither choice carry over from one showing to the
// next.
class BlendPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Qt needs an application object before a widget can be made, and the tests here show a
        // real window.
        gui_testing::EnsureApplication();
        m_templateDir = m_appDir.path() / "templates" / "T";
        fs::create_directories(m_templateDir);
        // The finished pages are written here. The page reports a write error when this directory
        // is gone, as AFailedWriteIsToldAndThePageStillAdvances relies on.
        fs::create_directories(m_appDir.path() / "temp123");
        // Gives the pages numbers "00", "01" and "02". Templates take seeds 0, 40 and 80 and masks
        // 7, 8 and 9, so a page mixed from another page's images is noticed. The leading "0" fits
        // one-digit page numbers.
        for (int page = 0; page < 3; ++page) {
            const std::string number = "0" + std::to_string(page);
            testing_support::WriteBmp24(m_templateDir / ("template" + number + ".bmp"),
                                        Gradient(240, 294, 40 * page));
            testing_support::WriteBmp24(m_templateDir / ("mask" + number + ".bmp"),
                                        Gradient(240, 294, 7 + page));
            m_workspace.m_aPageNumbers[static_cast<std::size_t>(page)] = number;
        }
        m_workspace.m_strAppDir = m_appDir.str();
        // The path is joined as text, so m_appDir.str() has to end with a separator. The template
        // directory ends with one too, and tests that replace it keep the trailing slash.
        m_workspace.m_strTemplateDir = m_appDir.str() + "templates/T/";
        m_workspace.m_strSkinName = "S";
        // Decides which step Continue gives: with three pages, indexes 0 and 1 lead to another
        // page and index 2 leads on to the finish page.
        m_workspace.m_nPageCount = 3;
        m_workspace.m_crFontColor = Rgb(1, 2, 3);
        m_workspace.m_dcCanvas = Gradient(240, 294, 99);
        // As the wizard driver allocates them.
        m_workspace.m_pMaskWeights.resize(imaging::kMixBufferElements);
        m_workspace.m_pPictureColors.resize(imaging::kMixBufferElements);
        m_workspace.m_pTemplateColors.resize(imaging::kMixBufferElements);
        // The count is how the tests learn that a mix took place. Show() waits on it, and the
        // keyboard test uses it to prove that an unchanged position costs no mix.
        m_page.SetMixObserver([this] { ++m_mixes; });
    }

    // Shows the page, waits for the timer's first mix when asked, runs `during` and closes the
    // window if `during` did not.
    std::int16_t Show(const std::function<void(TemplateDialog&)>& during, bool waitForMix = true) {
        // Reset before the window opens, so the count covers this showing alone.
        m_mixes = 0;
        // DoModal() blocks until the window closes, so the test body has to be queued first and
        // then runs inside the modal event loop. Capturing `during` by reference is sound for the
        // same reason: Show() has not returned while the body runs.
        QTimer::singleShot(0, [this, &during, waitForMix] {
            TemplateDialog* window = m_page.Window();
            ASSERT_NE(window, nullptr);
            // qWait() keeps handling events, which lets the page's own timer fire. The loop gives
            // up after 500 × 10 ms, about five seconds, and the expectation below then fails with
            // a count of 0.
            for (int i = 0; waitForMix && m_mixes == 0 && i < 500; ++i)
                QTest::qWait(10);
            EXPECT_TRUE(!waitForMix || m_mixes == 1) << "the timer mixes once";
            during(*window);
            // If the body pressed Continue, Back or the like, the window is already hidden and its
            // own result must stand.
            if (window->isVisible())
                window->EndDialog(kStillOpen);
        });
        return m_page.DoModal();
    }

    // What the mixer makes of the workspace's surfaces at blend position p.
    Surface Expected(int p) const {
        // Uses buffers of its own, so working out the expected page leaves the workspace's buffers
        // as the page under test filled them.
        std::vector<float> weights(imaging::kMixBufferElements);
        std::vector<Color> picture(imaging::kMixBufferElements), templ(imaging::kMixBufferElements);
        platform::NullProgress progress;
        imaging::PrepareMixBuffers(m_workspace.m_dcMask, m_workspace.m_dcCanvas,
                                   m_workspace.m_dcTemplate, weights.data(), picture.data(),
                                   templ.data(), progress);
        // The mix starts as a copy of the layout because MixPage() changes the surface in place.
        // Pixels it does not reach, such as the extra columns of a wider layout, therefore keep
        // the layout's colours.
        Surface mix = m_workspace.m_dcTemplate;
        // Position 100, the middle of the 0 to 200 range, matches a balance of 0.0, the value the
        // test without a layout image passes directly.
        imaging::MixPage(imaging::BalanceFromBlendPos(p), weights.data(), picture.data(),
                         templ.data(), mix);
        return mix;
    }

    // The 240 × 294 pixels the window paints at (right − 250, 10).
    static Surface Painted(TemplateDialog& window) {
        // Grabbing renders the window afresh, so pending repaints are included. Window coordinates
        // are used as image coordinates, which needs one image pixel for one window pixel.
        const QImage image = window.grab().toImage();
        // The page is 240 wide and starts 250 from the right edge, which leaves a margin of 10. In
        // a window 640 wide it covers columns 390 to 629.
        const int left = window.width() - 250;
        Surface shown(240, 294);
        for (int y = 0; y < 294; ++y)
            for (int x = 0; x < 240; ++x) {
                const QColor c(image.pixel(left + x, 10 + y));
                shown.SetPixel(x, y,
                               Rgb(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()),
                                   static_cast<unsigned>(c.blue())));
            }
        return shown;
    }

    // Returns a reference, so the window must have the trackbar; there is no null check.
    static QSlider& Trackbar(TemplateDialog& window) {
        return *window.ControlAs<QSlider>(ids::kBlendBar);
    }
    // click() runs the button's handlers before it returns, so a test can check the outcome on the
    // next line. On a disabled button it does nothing.
    static void Click(TemplateDialog& window, int id) {
        window.ControlAs<QAbstractButton>(id)->click();
    }
    // A page file's name is the skin name followed by the page number: skin "S" and page "00" give
    // "S00.bmp".
    fs::path Staged(const std::string& name) const { return m_appDir.path() / "temp123" / name; }

    testing_support::TempDir m_appDir;
    fs::path m_templateDir;
    skin::SkinWorkspace m_workspace;
    testing_support::ScriptedPrompter m_prompter;
    testing_support::ScriptedChoosers m_choosers;
    // Declared after the workspace, the prompter and the choosers because it is built from them.
    // Members are constructed in order of declaration and destroyed in reverse, so these outlive
    // the page.
    CWizBlendPage m_page{m_workspace, Services()};

    // Called while m_page is being initialised, so it may use just the members declared above
    // m_page. It hands out pointers, and the fixture keeps ownership.
    wizard::ui::WizardServices Services() {
        wizard::ui::WizardServices services;
        services.prompter = &m_prompter;
        services.choosers = &m_choosers;
        return services;
    }
    // Initialised after m_page, which is harmless since the observer that counts here is installed
    // later, in SetUp().
    int m_mixes = 0;
};

TEST_F(BlendPageTest, ShowsTheLayoutUntilTheTimerMixesAtPosition100) {
    Show(
        [this](TemplateDialog& window) {
            // Show() was told not to wait, so the body runs ahead of the page's timer and sees the
            // state before the first mix.
            EXPECT_EQ(m_mixes, 0);
            EXPECT_EQ(m_workspace.m_dcMix, m_workspace.m_dcTemplate);
            EXPECT_TRUE(window.Control(ids::kMixingNotice)->isVisible());
            EXPECT_TRUE(window.Control(ids::kProgressBar)->isVisible());
            EXPECT_EQ(Trackbar(window).minimum(), 0);
            EXPECT_EQ(Trackbar(window).maximum(), 200);
            EXPECT_EQ(Trackbar(window).value(), 100);
            EXPECT_TRUE(window.ControlAs<QRadioButton>(ids::kSixteenBits)->isChecked());
            // The same bounded wait as in Show(), made here because the checks above had to come
            // before the mix.
            for (int i = 0; m_mixes == 0 && i < 500; ++i)
                QTest::qWait(10);
            EXPECT_EQ(m_mixes, 1);
            EXPECT_FALSE(window.Control(ids::kMixingNotice)->isVisible());
            EXPECT_FALSE(window.Control(ids::kProgressBar)->isVisible());
            EXPECT_EQ(window.ControlAs<QProgressBar>(ids::kProgressBar)->value(), 240);
            EXPECT_EQ(m_workspace.m_dcMix, Expected(100));
            // What the window paints at (right − 250, 10) is the mix as 16 bits hold it.
            const Surface shown = Painted(window);
            // Two opposite corners and an inner point: a preview drawn one pixel off would miss at
            // least one of them on this gradient.
            for (const QPoint p : {QPoint(0, 0), QPoint(100, 200), QPoint(239, 293)})
                EXPECT_EQ(shown.GetPixel(p.x(), p.y()),
                          imaging::StoredColor(m_workspace.m_dcMix.GetPixel(p.x(), p.y()), 16));
        },
        false);
}

// One trackbar position; the name is printed when its check fails.
struct PositionCase {
    const char* name;
    int position;
};

TEST_F(BlendPageTest, EachTrackbarPositionMixesAsTheMixerDoes) {
    const PositionCase cases[] = {
        {"layout alone", 0},   {"a little picture", 1}, {"mask weights", 100},
        {"more picture", 130}, {"canvas alone", 200},
    };
    Show([this, &cases](TemplateDialog& window) {
        for (const PositionCase& row : cases) {
            // setValue() moves the bar and OnHScroll() makes the page read it. The explicit call
            // does no harm if the page has already followed the bar, since an unchanged position
            // is not mixed again.
            Trackbar(window).setValue(row.position);
            m_page.OnHScroll();
            EXPECT_EQ(m_page.BlendPos(), row.position) << row.name;
            EXPECT_EQ(m_workspace.m_dcMix, Expected(row.position)) << row.name;
        }
        // The two ends are compared with the source surfaces themselves and not with Expected(),
        // so a mistake inside the mixer, which Expected() shares, would show up here. Position 0
        // must give the layout exactly and 200 the canvas exactly.
        Trackbar(window).setValue(0);
        m_page.OnHScroll();
        EXPECT_EQ(m_workspace.m_dcMix, m_workspace.m_dcTemplate);
        Trackbar(window).setValue(200);
        m_page.OnHScroll();
        EXPECT_EQ(m_workspace.m_dcMix, m_workspace.m_dcCanvas);
    });
}

TEST_F(BlendPageTest, KeysMoveTheTrackbarAndOnlyAChangedPositionMixes) {
    Show([this](TemplateDialog& window) {
        QSlider& bar = Trackbar(window);
        bar.setFocus();
        // The position goes from 100 to 101. The timer's mix was the first and this is the second.
        QTest::keyClick(&bar, Qt::Key_Right);
        EXPECT_EQ(m_page.BlendPos(), 101);
        EXPECT_EQ(m_mixes, 2) << "the key press mixes, its release finds nothing changed";
        EXPECT_EQ(m_workspace.m_dcMix, Expected(101));
        // Page Up lowers the position: 200 / 5 = 40, and 101 − 40 = 61.
        QTest::keyClick(&bar, Qt::Key_PageUp);
        EXPECT_EQ(m_page.BlendPos(), 61) << "a page is a fifth of the range";
        QTest::keyClick(&bar, Qt::Key_Home);
        EXPECT_EQ(m_page.BlendPos(), 0);
        // Position 0 is the lower end, so Home and Left cannot move the bar further and the direct
        // OnHScroll() call finds the same value. The count must stay as it is now.
        const int mixes = m_mixes;
        QTest::keyClick(&bar, Qt::Key_Home);
        QTest::keyClick(&bar, Qt::Key_Left);
        m_page.OnHScroll();
        EXPECT_EQ(m_mixes, mixes) << "at the same position nothing mixes again";
        EXPECT_EQ(m_workspace.m_dcMix, m_workspace.m_dcTemplate);
    });
}

TEST_F(BlendPageTest, BlendPositionCarriesOverAndTheDepthStartsAt16BitsEveryShowing) {
    Show([](TemplateDialog& window) {
        Trackbar(window).setFocus();
        // End moves the bar to 200. Continue then closes the window and advances the workspace, so
        // the second showing is page "01" with the position still held by m_page.
        QTest::keyClick(&Trackbar(window), Qt::Key_End);
        Click(window, ids::kTwentyFourBits);
        Click(window, ids::kContinue);
    });
    // A row takes 240 × 3 = 720 bytes, already a multiple of 4, so BMP adds no padding: 54 + 720 ×
    // 294 = 211734 bytes.
    EXPECT_EQ(fs::file_size(Staged("S00.bmp")), 54u + 240u * 3u * 294u) << "24 bits";
    Show([this](TemplateDialog& window) {
        EXPECT_EQ(Trackbar(window).value(), 200);
        EXPECT_EQ(m_workspace.m_dcMix, m_workspace.m_dcCanvas) << "the first mix is at 200";
        EXPECT_TRUE(window.ControlAs<QRadioButton>(ids::kSixteenBits)->isChecked());
        EXPECT_FALSE(window.ControlAs<QRadioButton>(ids::kTwentyFourBits)->isChecked());
        Click(window, ids::kContinue);
    });
    // The 16-bit file has 12 more bytes ahead of its pixels and rows of 480 bytes, again without
    // padding: 66 + 480 × 294 = 141186 bytes.
    EXPECT_EQ(fs::file_size(Staged("S01.bmp")), 66u + 240u * 2u * 294u) << "16 bits";
}

TEST_F(BlendPageTest, ColourChooserCancelKeepsTheColourAndOkRepaintsTheSwatch) {
    // Answers are queued before the window opens and used in order: the first Change is cancelled,
    // the second picks a colour.
    m_choosers.ChooseColorAnswer(std::nullopt);
    m_choosers.ChooseColorAnswer(Rgb(200, 10, 30));
    Show([this](TemplateDialog& window) {
        const QRect swatch = m_page.SwatchRect();
        const QRect label = window.Control(ids::kCurrentColor)->geometry();
        // The square is placed from the label's geometry: a label at (10, 100) that is 60 wide
        // puts it at (10 + 60 + 5, 100 − 3) = (75, 97).
        EXPECT_EQ(swatch, QRect(label.x() + label.width() + 5, label.y() - 3, 20, 20));
        // Grabs the window on each call, so a colour read after a click reflects the repaint.
        const auto shownAt = [&window](QPoint p) {
            return QColor(window.grab().toImage().pixel(p));
        };
        EXPECT_EQ(shownAt(swatch.topLeft()), QColor(1, 2, 3));

        Click(window, ids::kChange);
        EXPECT_EQ(m_workspace.m_crFontColor, Rgb(1, 2, 3));
        EXPECT_EQ(shownAt(swatch.center()), QColor(1, 2, 3));

        Click(window, ids::kChange);
        EXPECT_EQ(m_workspace.m_crFontColor, Rgb(200, 10, 30));
        EXPECT_EQ(shownAt(swatch.topLeft()), QColor(200, 10, 30));
        // QRect::bottomRight() is the last pixel inside the rectangle, so this one must have the
        // colour and the pixel one step further on each axis must not.
        EXPECT_EQ(shownAt(swatch.bottomRight()), QColor(200, 10, 30));
        EXPECT_NE(shownAt(swatch.bottomRight() + QPoint(1, 1)), QColor(200, 10, 30));
    });
    // Both openings start from Rgb(1, 2, 3), because the cancelled one left the colour alone.
    EXPECT_EQ(m_choosers.ColorInitials(), (std::vector<Color>{Rgb(1, 2, 3), Rgb(1, 2, 3)}))
        << "the chooser opens on the current colour";
}

// A one-pixel dark frame lies just outside the 20 × 20 square, so a pale colour still shows
// against the window.
TEST_F(BlendPageTest, TheSwatchHasADarkFrameOutsideItsSquare) {
    m_workspace.m_crFontColor = Rgb(255, 250, 235);
    Show([this](TemplateDialog& window) {
        const QRect swatch = m_page.SwatchRect();
        const QImage shown = window.grab().toImage();
        const auto gray = [&shown](QPoint p) { return qGray(shown.pixel(p)); };
        for (const QPoint& inside : {swatch.topLeft(), swatch.bottomRight(), swatch.center()})
            EXPECT_EQ(QColor(shown.pixel(inside)), QColor(255, 250, 235));
        // One pixel past the corner is the frame, so two pixels past it is the plain window
        // background that the frame is measured against.
        const int beyond = gray(swatch.bottomRight() + QPoint(2, 2));  // the window itself
        // Two corners and the middle of the top and left sides. A frame pixel must be more than 80
        // grey levels darker than the window: with a window at 240 it has to be below 160.
        for (const QPoint& ring :
             {swatch.topLeft() - QPoint(1, 1), swatch.bottomRight() + QPoint(1, 1),
              QPoint(swatch.center().x(), swatch.top() - 1),
              QPoint(swatch.left() - 1, swatch.center().y())})
            EXPECT_LT(gray(ring), beyond - 80) << ring.x() << "," << ring.y();
        EXPECT_GT(beyond, 200);
    });
}

TEST_F(BlendPageTest, ContinueWritesEveryPageOfTheSkinThenGoesToTheFinishPage) {
    const std::int16_t expected[] = {wizard::StepNextPage, wizard::StepNextPage, wizard::StepNext};
    for (int page = 0; page < 3; ++page) {
        Surface mixed;
        const std::int16_t code = Show([this, &mixed](TemplateDialog& window) {
            // At 24 bits the file holds the mix without loss, so the pixels read back can be
            // compared with it directly.
            Click(window, ids::kTwentyFourBits);
            // Copied while the window is open, because the next showing mixes another page into
            // the same surface.
            mixed = m_workspace.m_dcMix;
            Click(window, ids::kContinue);
        });
        EXPECT_EQ(code, expected[page]) << page;
        // The index moves on after the last page as well, and ends at 3, equal to the page count.
        EXPECT_EQ(m_workspace.m_nPageIndex, page + 1);
        const imaging::DecodeResult read =
            imaging::ReadBmpFile(Staged("S0" + std::to_string(page) + ".bmp").string());
        ASSERT_TRUE(read.ok()) << page;
        EXPECT_EQ(read.image.pixels, mixed) << page;
    }
    EXPECT_TRUE(m_prompter.Messages().empty());
}

// With "16-bits per pixel" the page shows exactly the pixels of the file it writes; with 24 bits,
// the mix itself; switching repaints at once.
TEST_F(BlendPageTest, ThePageShowsWhatTheFileWillHold) {
    Surface at16, at24, mixed;
    Show([&](TemplateDialog& window) {
        // Page Down raises the position by 40, from 100 to 140.
        QTest::keyClick(&Trackbar(window), Qt::Key_PageDown);  // a mix with every channel in play
        at16 = Painted(window);
        EXPECT_EQ(at16, m_page.Shown());
        Click(window, ids::kTwentyFourBits);
        at24 = Painted(window);
        mixed = m_workspace.m_dcMix;
        Click(window, ids::kSixteenBits);
        // Returning to 16 bits must give the first picture again: the preview is worked out from
        // the untouched mix, so switching depth loses nothing.
        EXPECT_EQ(Painted(window), at16);
        Click(window, ids::kContinue);
    });
    const imaging::DecodeResult written = imaging::ReadBmpFile(Staged("S00.bmp").string());
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(at16, written.image.pixels);
    EXPECT_NE(at16, mixed) << "the gradient loses its low bits at 16 bits";
    EXPECT_EQ(at24, mixed);
}

// Finds a control by its accessible name instead of a dialog id. That name can differ from the
// visible text: the button reading "Suggest" is found as "Suggest a font colour". Returns the
// first match, or null if there is none, which most callers assert on before use.
template <typename Widget>
Widget* OwnControl(TemplateDialog& window, const QString& text) {
    for (Widget* w : window.findChildren<Widget*>())
        if (w->accessibleName() == text)
            return w;
    return nullptr;
}

// "Smooth colours (dither)": the page shows and writes the diffused page, the bytes the core
// gives (and compose --dither writes); at 24 bits it is off and changes nothing.
TEST_F(BlendPageTest, DitherShowsAndWritesTheDiffusedPage) {
    Surface shown;
    Show([&](TemplateDialog& window) {
        QCheckBox* dither =
            OwnControl<QCheckBox>(window, QStringLiteral("Smooth colours (dither)"));
        ASSERT_NE(dither, nullptr);
        EXPECT_FALSE(dither->isChecked());
        EXPECT_EQ(dither->text(), QStringLiteral("Smooth colours (dither)"));
        // The box must be reachable with the Tab key.
        EXPECT_TRUE(dither->focusPolicy() & Qt::TabFocus);
        const Surface plain = Painted(window);
        dither->click();
        shown = Painted(window);
        EXPECT_NE(shown, plain);
        EXPECT_EQ(shown, imaging::DitherTo16(m_workspace.m_dcMix));
        Click(window, ids::kTwentyFourBits);
        // The box is disabled but keeps its tick, so going back to 16 bits below dithers again and
        // Continue writes the dithered page.
        EXPECT_FALSE(dither->isEnabled());
        EXPECT_EQ(Painted(window), m_workspace.m_dcMix);
        Click(window, ids::kSixteenBits);
        Click(window, ids::kContinue);
    });
    // Compares whole files, so the header must agree as well as the pixels.
    EXPECT_EQ(testing_support::ReadFileBytes(Staged("S00.bmp")),
              imaging::EncodePageBitmap(imaging::DitherTo16(m_workspace.m_dcMix), 16));
    // Kept for the skin's next page.
    Show([&](TemplateDialog& window) {
        EXPECT_TRUE(
            OwnControl<QCheckBox>(window, QStringLiteral("Smooth colours (dither)"))->isChecked());
    });
}

// A white page and white text: the line under the swatch tells it; "Suggest" sets black, the
// page's colour reads and the line goes.
TEST_F(BlendPageTest, SuggestSetsAColourThatReadsAndTheWarningGoes) {
    // Replaces the fixture's gradient files before the window opens, since the page loads them
    // when shown. The layout and the mask are both uniform here.
    testing_support::WriteBmp24(m_templateDir / "template00.bmp",
                                Surface(240, 294, Rgb(250, 250, 250)));
    testing_support::WriteBmp24(m_templateDir / "mask00.bmp", Surface(240, 294, 0));
    m_workspace.m_crFontColor = Rgb(255, 255, 255);
    Show([&](TemplateDialog& window) {
        QLabel* line = OwnControl<QLabel>(window, QStringLiteral("Font colour contrast"));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        // White text on a 250 grey is almost the same colour, so the ratio rounds to 1.0, the
        // lowest a contrast ratio can be.
        EXPECT_EQ(line->text(), QStringLiteral("Hard to read here: 1.0 : 1"));
        QPushButton* suggest =
            OwnControl<QPushButton>(window, QStringLiteral("Suggest a font colour"));
        ASSERT_NE(suggest, nullptr);
        EXPECT_EQ(suggest->text(), QStringLiteral("Suggest"));
        suggest->click();
        EXPECT_EQ(m_workspace.m_crFontColor, Rgb(0, 0, 0));
        EXPECT_FALSE(line->isVisible());
        const QImage grabbed = window.grab().toImage();
        // The swatch has to follow the suggestion at once, just as it follows the colour chooser.
        EXPECT_EQ(QColor(grabbed.pixel(m_page.SwatchRect().center())), QColor(0, 0, 0));
    });
}

// "Show sample text" paints entries in the font colour where the page's text file places text,
// on the preview alone: the file written is the page without them.
TEST_F(BlendPageTest, SampleTextIsPaintedButNeverWritten) {
    // The items rectangle is given as left, top, right, bottom, with right and bottom excluded, as
    // the `inside` check below reads it. The sample must use the workspace's font colour, not the
    // 255,255,255 in this file.
    testing_support::WriteTextFile(m_templateDir / "text00.txt",
                                   "255,255,255\nfont=Tahoma,10\nitems=8,32,232,248\nrows=6\n");
    m_workspace.m_crFontColor = Rgb(255, 0, 255);
    Show([&](TemplateDialog& window) {
        QCheckBox* sample = OwnControl<QCheckBox>(window, QStringLiteral("Show sample text"));
        ASSERT_NE(sample, nullptr);
        EXPECT_FALSE(sample->isChecked());
        // Shown() is the page as the file will hold it and Painted() is what the window draws.
        // They are the same until sample text is switched on.
        EXPECT_EQ(Painted(window), m_page.Shown());
        sample->click();
        const Surface painted = Painted(window);
        EXPECT_EQ(painted, m_page.Painted());
        int ink = 0;
        for (int y = 0; y < 294; ++y)
            for (int x = 0; x < 240; ++x) {
                const bool inside = x >= 8 && x < 232 && y >= 32 && y < 248;
                // A pixel that differs from the page is sample text. It has to lie inside the
                // items rectangle and have exactly the font colour, so text with softened, blended
                // edges would fail.
                if (painted.GetPixel(x, y) != m_page.Shown().GetPixel(x, y)) {
                    EXPECT_TRUE(inside) << x << "," << y;
                    EXPECT_EQ(painted.GetPixel(x, y), Rgb(255, 0, 255));
                    ++ink;
                }
            }
        // Without this the loop would also pass if no text had been painted at all.
        EXPECT_GT(ink, 200);
        Click(window, ids::kContinue);
    });
    const imaging::DecodeResult written = imaging::ReadBmpFile(Staged("S00.bmp").string());
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.image.pixels, m_page.Shown());
}

TEST_F(BlendPageTest, AFailedWriteIsToldAndThePageStillAdvances) {
    const platform::Message told{"File write error!", "", platform::MessageButtons::Ok,
                                 platform::MessageIcon::None};
    // A directory with the file's own name stops the page from being written there.
    fs::create_directories(Staged("S00.bmp"));
    EXPECT_EQ(Show([](TemplateDialog& window) { Click(window, ids::kContinue); }),
              wizard::StepNextPage);
    // The second showing is page "01", whose name is still free, so the whole directory is removed
    // to make that write fail too.
    fs::remove_all(m_appDir.path() / "temp123");
    EXPECT_EQ(Show([](TemplateDialog& window) { Click(window, ids::kContinue); }),
              wizard::StepNextPage);
    EXPECT_EQ(m_prompter.Messages(), (std::vector<platform::Message>{told, told}));
    EXPECT_EQ(m_workspace.m_nPageIndex, 2);
}

TEST_F(BlendPageTest, ContinueBeforeTheTimerStillWritesTheMixedPage) {
    Show(
        [](TemplateDialog& window) {
            Click(window, ids::kTwentyFourBits);
            Click(window, ids::kContinue);
        },
        false);
    // Continue has to make the first mix itself when the timer has not fired, and the timer must
    // not add a second one.
    EXPECT_EQ(m_mixes, 1);
    const imaging::DecodeResult read = imaging::ReadBmpFile(Staged("S00.bmp").string());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.image.pixels, Expected(100));
}

// One way to leave the page: the action to take and the step DoModal() must return.
struct EndCase {
    const char* name;
    std::function<void(TemplateDialog&)> act;
    std::int16_t expected;
};

TEST_F(BlendPageTest, BackAndExitEndThePageWithoutMovingOn) {
    const EndCase cases[] = {
        {"Back", [](TemplateDialog& w) { Click(w, ids::kBack); }, wizard::StepBack},
        {"Exit", [](TemplateDialog& w) { Click(w, ids::kExit); }, wizard::StepQuit},
        {"Escape",
         [](TemplateDialog& w) { QTest::keyClick(w.Control(ids::kBlendBar), Qt::Key_Escape); },
         wizard::StepQuit},
        {"close box", [](TemplateDialog& w) { w.close(); }, wizard::StepQuit},
    };
    // None of these ways out moves the index, so the four showings all open page "00".
    for (const EndCase& row : cases)
        EXPECT_EQ(Show(row.act), row.expected) << row.name;
    EXPECT_EQ(m_workspace.m_nPageIndex, 0);
    EXPECT_FALSE(fs::exists(Staged("S00.bmp")));
}

TEST_F(BlendPageTest, AWiderLayoutGivesAWiderPageWhoseExtraColumnsKeepTheLayout) {
    const Surface wide = Gradient(320, 240, 5);
    testing_support::WriteBmp24(m_templateDir / "template00.bmp", wide);
    Show([this, &wide](TemplateDialog& window) {
        ASSERT_EQ(m_workspace.m_dcMix.Width(), 320);
        // The mix takes the layout's size, 320 × 240, while the mask and the canvas are still 240
        // × 294.
        ASSERT_EQ(m_workspace.m_dcMix.Height(), 240);
        EXPECT_EQ(m_workspace.m_dcMix, Expected(100));
        // Column 300 lies beyond the 240 columns of mask and canvas, so it must come straight from
        // the layout.
        EXPECT_EQ(m_workspace.m_dcMix.GetPixel(300, 10), wide.GetPixel(300, 10));
        Click(window, ids::kContinue);
    });
    const imaging::DecodeResult read = imaging::ReadBmpFile(Staged("S00.bmp").string());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.image.pixels.Width(), 320);
}

TEST_F(BlendPageTest, WithoutALayoutImageThePageMixesOntoWhite) {
    fs::remove(m_templateDir / "template00.bmp");
    Show([this](TemplateDialog&) {
        // The mix cannot take its size from an empty layout and falls back to 240 × 294.
        EXPECT_TRUE(m_workspace.m_dcTemplate.IsEmpty());
        EXPECT_EQ(m_workspace.m_dcMix.Width(), 240);
        EXPECT_EQ(m_workspace.m_dcMix.Height(), 294);
        // Missing template pixels read as white; the mask has its weights.
        Surface white(240, 294, Rgb(255, 255, 255));
        // Expected() does not serve here: it mixes onto a copy of the layout, which is empty. The
        // same steps are repeated with a white surface as the target.
        std::vector<float> weights(imaging::kMixBufferElements);
        std::vector<Color> picture(imaging::kMixBufferElements), templ(imaging::kMixBufferElements);
        platform::NullProgress progress;
        imaging::PrepareMixBuffers(m_workspace.m_dcMask, m_workspace.m_dcCanvas, Surface(),
                                   weights.data(), picture.data(), templ.data(), progress);
        imaging::MixPage(0.0f, weights.data(), picture.data(), templ.data(), white);
        EXPECT_EQ(m_workspace.m_dcMix, white);
    });
}

TEST_F(BlendPageTest, ScreenshotWithTheClassicTemplateAndTheLandscape) {
    const fs::path source = fs::path(PALTRUNE_SOURCE_DIR);
    m_workspace.m_strTemplateDir = (source / "templates" / "Classic").string() + "/";
    ASSERT_TRUE(
        m_workspace.m_picture.LoadFromFile((source / "resources" / "landscape.jpg").string()));
    wizard::ComposeCanvas(m_workspace.m_dcCanvas, m_workspace.m_picture, 200, 50, 50, nullptr);
    m_workspace.m_crFontColor = Rgb(255, 255, 255);
    // Holds the page's offset from the top and its size. The horizontal place depends on the
    // window's width, which is known only once the window is open.
    const QRect page(0, 10, 240, 294);  // moved to (right − 250, 10) below
    // Shown twice: first without waiting, to catch the page before its mix, and then after it. The
    // first showing never presses Continue, so the second opens the same page.
    Show(
        [&page](TemplateDialog& window) {
            gui_testing::SaveScreenshot(window, QStringLiteral("blend_page_mixing"));
            // Before the first mix: the layout image, and the panel saying what goes on.
            EXPECT_TRUE(window.Control(ids::kMixingNotice)->isVisible());
            const QImage shown = window.grab().toImage();
            EXPECT_GT(gui_testing::DistinctColours(shown, page.translated(window.width() - 250, 0)),
                      5);
        },
        false);
    Show([&page, this](TemplateDialog& window) {
        gui_testing::SaveScreenshot(window, QStringLiteral("blend_page"));
        const QImage shown = window.grab().toImage();
        const QRect mixed = page.translated(window.width() - 250, 0);
        // The picture blended into the page: many colours, and what the window shows is the
        // mixed page, pixel for pixel, as the 16 bits selected will hold it.
        EXPECT_FALSE(window.Control(ids::kMixingNotice)->isVisible());
        // The threshold is far above the 5 asked of the bare layout, so a page on which the
        // picture was not blended in would be caught.
        EXPECT_GT(gui_testing::DistinctColours(shown, mixed), 500);
        for (const QPoint p : {QPoint(0, 0), QPoint(120, 147), QPoint(239, 293), QPoint(60, 200)}) {
            const Color c = imaging::StoredColor(m_workspace.m_dcMix.GetPixel(p.x(), p.y()), 16);
            EXPECT_EQ(
                QColor(shown.pixel(mixed.topLeft() + p)),
                QColor(static_cast<int>(platform::RedOf(c)), static_cast<int>(platform::GreenOf(c)),
                       static_cast<int>(platform::BlueOf(c))));
        }
    });
}

}  // namespace

namespace {

// With the Classic template and the landscape: "Suggest" gives a colour that reads on the page
// (the warning goes) and shows it at once in sample text; the window is saved for a look.
TEST_F(BlendPageTest, ScreenshotAfterSuggestWithSampleText) {
    const fs::path source = fs::path(PALTRUNE_SOURCE_DIR);
    m_workspace.m_strTemplateDir = (source / "templates" / "Classic").string() + "/";
    // Makes the first page use the template's files numbered "01" in place of "00".
    m_workspace.m_aPageNumbers[0] = "01";
    ASSERT_TRUE(
        m_workspace.m_picture.LoadFromFile((source / "resources" / "landscape.jpg").string()));
    wizard::ComposeCanvas(m_workspace.m_dcCanvas, m_workspace.m_picture, 200, 50, 50, nullptr);
    m_workspace.m_crFontColor = Rgb(255, 255, 255);
    Show([&](TemplateDialog& window) {
        QLabel* line = OwnControl<QLabel>(window, QStringLiteral("Font colour contrast"));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible()) << "white reads badly on the program list";
        OwnControl<QPushButton>(window, QStringLiteral("Suggest a font colour"))->click();
        EXPECT_FALSE(line->isVisible());
        // Nobody ticked this box: pressing "Suggest" switches the sample text on, so that the new
        // colour can be seen on the page.
        EXPECT_TRUE(OwnControl<QCheckBox>(window, QStringLiteral("Show sample text"))->isChecked());
        EXPECT_NE(Painted(window), m_page.Shown()) << "the sample text shows the colour";
        gui_testing::SaveScreenshot(window, QStringLiteral("blend_page_suggest"));
    });
}

}  // namespace
