// The crop page driven through its window: scroll bars and the trackbar by their notification
// codes and by real keys, the visibility mask, and what the page keeps between showings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <functional>
#include <vector>

#include "GuiTestSupport.h"
#include "dialogs/ControlIds.h"
#include "gui/framework/TemplateDialog.h"
#include "gui/wizard/CWizCropPage.h"
#include "skin/SkinWorkspace.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"
#include "wizard/ComposeCanvas.h"
#include "wizard/MaskThreshold.h"
#include "wizard/ScrollRule.h"

namespace {

namespace ids = dialogs::ids::crop;

namespace fs = std::filesystem;
using platform::Rgb;
using platform::Surface;
using wizard::ui::CWizCropPage;

// Show returns this when the test left the window open, so it has to differ from the wizard step
// codes that the page itself ends with.
constexpr int kStillOpen = 99;
constexpr platform::Color kWhite = 0xFFFFFF;
// A single flat colour means a canvas pixel is either this, white paper or mask black, and an
// expected canvas can be drawn with one FillRect.
constexpr platform::Color kPictureColor = Rgb(200, 40, 60);

// What the page had when it composed.
struct Composed {
    // Kept for each composition because a position beyond 0 … 100 lasts just until the end code
    // and could not be read from the page afterwards.
    std::int16_t scale, horz, vert;
    Surface canvas;
};

// The fixture owns one page and the workspace it works on. A test drives the page inside Show,
// then compares the recorded compositions, the workspace canvas and the page's getters with
// expected values.
class CropPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application has to exist before a widget does. The page object is already built as a
        // member at this point, but its window is first asked for inside Show.
        gui_testing::EnsureApplication();
        m_templateDir = m_appDir.path() / "templates" / "T";
        fs::create_directories(m_templateDir);
        m_workspace.m_strAppDir = m_appDir.str();
        // The trailing slash belongs to the value, and str() likewise has to end in one for this
        // concatenation to name the directory created above.
        m_workspace.m_strTemplateDir = m_appDir.str() + "templates/T/";
        m_workspace.m_aPageNumbers[0] = "00";
        m_workspace.m_aPageNumbers[1] = "01";
        m_workspace.m_nPageCount = 2;
        SetPicture(Surface(640, 480, kPictureColor));
        // The observer runs at each composition and takes the canvas along with the scale and
        // positions, so tests can check how many compositions happened and in which order. Tests
        // that care about the count clear the list once their starting position is set.
        m_page.SetComposeObserver([this] {
            m_composed.push_back(
                {m_page.Scale(), m_page.HorzPos(), m_page.VertPos(), m_workspace.m_dcCanvas});
        });
    }

    // Goes in through LoadFromDecoded, so no image file is needed. Call it before Show: the
    // trackbar range expected in the tests follows from the picture present when the page opens.
    void SetPicture(Surface pixels) {
        imaging::DecodedImage image;
        image.pixels = std::move(pixels);
        ASSERT_TRUE(m_workspace.m_picture.LoadFromDecoded(std::move(image)));
    }

    // Shows the page, runs `during` once it is up and closes it if `during` did not.
    std::int16_t Show(const std::function<void(dialogs::ui::TemplateDialog&)>& during) {
        // DoModal blocks, so the work is queued first and runs from the dialog's own event loop.
        // Capturing `during` by reference holds because Show is still waiting in DoModal when the
        // timer fires.
        QTimer::singleShot(0, [this, &during] {
            dialogs::ui::TemplateDialog* window = m_page.Window();
            ASSERT_NE(window, nullptr);
            during(*window);
            // A window that `during` has closed keeps its own end code. An ASSERT that fails
            // inside `during` leaves just that function, so control still gets here and the modal
            // loop ends.
            if (window->isVisible())
                window->EndDialog(kStillOpen);
        });
        return m_page.DoModal();
    }

    // Composes on a fresh canvas with the same function and the given values, so equality shows
    // that the page passed on the right scale, positions and mask. It does not prove the geometry
    // itself; the tests that draw their rectangle by hand do that.
    Surface Expected(std::int16_t scale, std::int16_t horz, std::int16_t vert,
                     const Surface* maskView = nullptr) const {
        Surface canvas(240, 294);
        wizard::ComposeCanvas(canvas, m_workspace.m_picture, scale, horz, vert, maskView);
        return canvas;
    }

    // Gives the horizontal positions in the order they were composed, passing ones included: a
    // line step left at 0 reads as -1, 0.
    std::vector<std::int16_t> ComposedHorz() const {
        std::vector<std::int16_t> positions;
        for (const Composed& c : m_composed)
            positions.push_back(c.horz);
        return positions;
    }

    testing_support::TempDir m_appDir;
    fs::path m_templateDir;
    // The page holds on to this workspace, so it must be declared before the page: members are
    // built in this order and destroyed in reverse.
    skin::SkinWorkspace m_workspace;
    CWizCropPage m_page{m_workspace};
    std::vector<Composed> m_composed;
};

// Dereferences the lookup directly, so the id must be that of a scroll bar in this window.
QScrollBar& Bar(dialogs::ui::TemplateDialog& window, int id) {
    return *window.ControlAs<QScrollBar>(id);
}

TEST_F(CropPageTest, OpensWithDefaultsAndComposesTheCentredPicture) {
    // The picture at scale 100 and position 50 starts at x = 0.5 × (640 + 240) − 640 = −200 and y
    // = 0.5 × (480 + 294) − 480 = −93. It therefore covers the whole canvas, and both corners
    // tested below show its colour.
    const std::int16_t code = Show([](dialogs::ui::TemplateDialog& window) {
        EXPECT_EQ(Bar(window, ids::kHorzBar).value(), 50);
        EXPECT_EQ(Bar(window, ids::kVertBar).value(), 50);
        EXPECT_EQ(Bar(window, ids::kHorzBar).maximum(), 100);
        auto* scale = window.ControlAs<QSlider>(ids::kScaleBar);
        EXPECT_EQ(scale->minimum(), 100);
        EXPECT_EQ(scale->maximum(), 800);
        EXPECT_EQ(scale->value(), 100);
        EXPECT_FALSE(window.ControlAs<QCheckBox>(ids::kShowMask)->isChecked());
        // What the window paints at (right − 250, 10) is the workspace canvas.
        const QImage shown = window.grab().toImage();
        const int left = window.width() - 250;
        // The first pixel, the middle and the last pixel of the 240 × 294 canvas. The alpha byte
        // is masked off, and qRgb is used because these are pixels of a QImage and not of a
        // Surface.
        for (const QPoint p : {QPoint(0, 0), QPoint(120, 147), QPoint(239, 293)})
            EXPECT_EQ(shown.pixel(left + p.x(), 10 + p.y()) & 0xFFFFFF,
                      qRgb(200, 40, 60) & 0xFFFFFF);
    });
    EXPECT_EQ(code, kStillOpen);
    // Opening composes once, and painting the window for the grab must not add a second
    // composition.
    ASSERT_EQ(m_composed.size(), 1u);
    EXPECT_EQ(m_workspace.m_dcCanvas, Expected(100, 50, 50));
}

TEST_F(CropPageTest, LineStepLeftAtZeroComposesAtMinusOneThenAtZeroOnTheEndNotification) {
    Show([this](dialogs::ui::TemplateDialog& window) {
        // Brings the position to 0 and finishes that scroll, then forgets the compositions it
        // caused, so the list below holds just the step under test.
        m_page.OnHScroll(wizard::kScrollThumbPosition, 0);
        m_page.OnHScroll(wizard::kScrollEnd, 0);
        m_composed.clear();

        // The rule lets a line step leave the range by one, and the end code brings it back. The
        // page's position and the bar's value differ in between, which is why both are checked.
        m_page.OnHScroll(wizard::kScrollLineUp, 0);
        EXPECT_EQ(m_page.HorzPos(), -1);
        EXPECT_EQ(Bar(window, ids::kHorzBar).value(), 0) << "the scroll bar stays within its range";
        m_page.OnHScroll(wizard::kScrollEnd, 0);
        EXPECT_EQ(ComposedHorz(), (std::vector<std::int16_t>{-1, 0}));
        // Stops here if a composition is missing, since the next lines index the list.
        ASSERT_EQ(m_composed.size(), 2u);
        EXPECT_EQ(m_composed[0].canvas, Expected(100, -1, 50));
        // X = trunc(1.01 × (640 + 240) − 640) = 248: nothing of the picture on the canvas.
        EXPECT_EQ(m_composed[0].canvas, Surface(240, 294, kWhite));

        // The same through the keyboard: the key press steps, its release ends.
        m_composed.clear();
        // Key events reach the page through the bar, so this covers the translation from keys to
        // codes that the direct OnHScroll calls bypass.
        Bar(window, ids::kHorzBar).setFocus();
        QTest::keyClick(&Bar(window, ids::kHorzBar), Qt::Key_Left);
        EXPECT_EQ(ComposedHorz(), (std::vector<std::int16_t>{-1, 0}));
        EXPECT_EQ(m_page.HorzPos(), 0);
        EXPECT_EQ(Bar(window, ids::kHorzBar).value(), 0);
    });
}

TEST_F(CropPageTest, ClickingTheLeftArrowAtZeroStepsOnPressAndEndsOnRelease) {
    Show([this](dialogs::ui::TemplateDialog& window) {
        QScrollBar& bar = Bar(window, ids::kHorzBar);
        m_page.OnHScroll(wizard::kScrollThumbPosition, 0);
        m_composed.clear();
        // The arrow has no widget of its own, so its place is asked of the style. The option is
        // filled by hand because the scroll bar's own initStyleOption is protected.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = Qt::Horizontal;
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = option.sliderValue = bar.value();
        const QRect arrow = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                        QStyle::SC_ScrollBarSubLine, &bar);
        // A style that draws no arrow buttons would give an empty rectangle, and the click would
        // then test something else.
        ASSERT_FALSE(arrow.isEmpty());
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, arrow.center());
        // Checked between press and release, because the release sends the end code and the -1 is
        // gone after it.
        EXPECT_EQ(m_page.HorzPos(), -1);
        QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, arrow.center());
        EXPECT_EQ(ComposedHorz(), (std::vector<std::int16_t>{-1, 0}));
        EXPECT_EQ(bar.value(), 0);
    });
}

TEST_F(CropPageTest, LineStepRightAtHundredOnTheVerticalBarGoesTo101AndBack) {
    Show([this](dialogs::ui::TemplateDialog& window) {
        // Puts the vertical position at the far end, where the next step down has to leave the
        // range.
        m_page.OnVScroll(wizard::kScrollThumbTrack, 100);
        m_composed.clear();
        QScrollBar& bar = Bar(window, ids::kVertBar);
        bar.setFocus();
        // Press and release are sent apart so that the state between them can be seen: the page at
        // 101 while the bar, limited to its maximum, stays at 100.
        QTest::keyPress(&bar, Qt::Key_Down);
        EXPECT_EQ(m_page.VertPos(), 101);
        EXPECT_EQ(bar.value(), 100);
        QTest::keyRelease(&bar, Qt::Key_Down);
        EXPECT_EQ(m_page.VertPos(), 100);
        ASSERT_EQ(m_composed.size(), 2u);
        EXPECT_EQ(m_composed[0].vert, 101);
        // At 100 the picture's top is 0 × (480 + 294) − 480 = −480, so its last row lies just
        // above the canvas and the page is blank.
        EXPECT_EQ(m_composed[1].canvas, Surface(240, 294, kWhite))
            << "position 100 is off the page";
    });
}

// The wheel goes through the scroll rule as the arrows do: one line step per notch (a notch
// being 120 eighths of a degree, away from the user towards the left or the top), then the end
// code, so a step beyond an end comes back at once.
TEST_F(CropPageTest, EachWheelNotchIsALineStepFollowedByTheEndCode) {
    // One case: the bar starts at `from`, gets one event per entry of `angles`, must compose at
    // exactly the positions in `composed`, and rests at `ends`.
    struct Row {
        const char* name;
        int barId;
        std::int16_t from;
        std::vector<int> angles;  // one wheel event each
        std::vector<std::int16_t> composed;
        std::int16_t ends;
    };
    // A negative angle is a turn towards the user and raises the position. An event of −240 is two
    // separate steps, giving 51 and 52, while two of −60 make one step when the second arrives.
    // Within the range the end code adds no composition, hence {51} and not {51, 51}.
    const std::vector<Row> rows = {
        {"one notch towards the right", ids::kHorzBar, 50, {-120}, {51}, 51},
        {"one notch left at 0", ids::kHorzBar, 0, {120}, {-1, 0}, 0},
        {"two notches in one turn", ids::kHorzBar, 50, {-240}, {51, 52}, 52},
        {"half notches add up", ids::kHorzBar, 50, {-60, -60}, {51}, 51},
        {"down at 100 on the vertical bar", ids::kVertBar, 100, {-120}, {101, 100}, 100},
    };
    // The same page is shown again for each row and keeps its positions between showings, so each
    // row has to set its own start.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Show([this, &row](dialogs::ui::TemplateDialog& window) {
            const bool horizontal = row.barId == ids::kHorzBar;
            auto scroll = [this, horizontal](int code, int thumb) {
                horizontal ? m_page.OnHScroll(code, thumb) : m_page.OnVScroll(code, thumb);
            };
            // A thumb code sets the position outright. With the end code after it and the list
            // cleared, the events below are measured from a finished scroll.
            scroll(wizard::kScrollThumbPosition, row.from);
            scroll(wizard::kScrollEnd, row.from);
            m_composed.clear();
            QScrollBar& bar = Bar(window, row.barId);
            const QPoint inside = bar.rect().center();
            for (int angle : row.angles) {
                // The turn is given on the vertical axis for both bars, as a plain mouse wheel
                // does, so the horizontal bar must answer to it too.
                QWheelEvent wheel(inside, bar.mapToGlobal(inside), QPoint(), QPoint(0, angle),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                // sendEvent delivers before it returns, so the compositions are in the list when
                // the loop ends.
                QApplication::sendEvent(&bar, &wheel);
            }
            std::vector<std::int16_t> positions;
            for (const Composed& c : m_composed)
                positions.push_back(horizontal ? c.horz : c.vert);
            EXPECT_EQ(positions, row.composed);
            EXPECT_EQ(horizontal ? m_page.HorzPos() : m_page.VertPos(), row.ends);
            EXPECT_EQ(bar.value(), row.ends);
        });
    }
}

// The scroll bars' own menu ("Scroll here", "Left edge" ...) would move them past the scroll
// rule; they have none.
TEST_F(CropPageTest, ARightClickOnAScrollBarOpensNoMenu) {
    Show([this](dialogs::ui::TemplateDialog& window) {
        for (int id : {ids::kHorzBar, ids::kVertBar}) {
            QScrollBar& bar = Bar(window, id);
            bool menuShown = false;
            // The timer is set before the event because a menu run modally would block inside
            // sendEvent. In that case the timer fires in the menu's own loop, notes it and closes
            // it, and the test fails instead of hanging.
            QTimer::singleShot(200, &window, [&menuShown] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (qobject_cast<QMenu*>(top) != nullptr && top->isVisible()) {
                        menuShown = true;
                        top->close();
                    }
                }
            });
            // The sum stands for both positions; a menu entry that moved one of them would change
            // it.
            const int before = m_page.HorzPos() + m_page.VertPos();
            QContextMenuEvent menu(QContextMenuEvent::Mouse, bar.rect().center(),
                                   bar.mapToGlobal(bar.rect().center()));
            QApplication::sendEvent(&bar, &menu);
            // Waits longer than the timer's 200 ms, so the check has run before menuShown is read
            // and before that local, captured by reference, goes out of scope.
            QTest::qWait(300);
            EXPECT_FALSE(menuShown) << id;
            EXPECT_EQ(m_page.HorzPos() + m_page.VertPos(), before);
        }
    });
}

// One scroll code with the position it must lead to from 40; the thumb argument is 7 each time.
struct StepCase {
    const char* name;
    int code;
    std::int16_t expected;  // from 40
};

TEST_F(CropPageTest, PageTopAndBottomCodesMoveByOne) {
    // The thumb argument counts for the thumb code alone: the other rows move by one or stay, and
    // none lands on 7. Page, top and bottom codes are line steps here, so "top" gives 39 and not
    // 0.
    const StepCase cases[] = {
        {"line up", wizard::kScrollLineUp, 39},
        {"line down", wizard::kScrollLineDown, 41},
        {"page up", wizard::kScrollPageUp, 39},
        {"page down", wizard::kScrollPageDown, 41},
        {"top", wizard::kScrollTop, 39},
        {"bottom", wizard::kScrollBottom, 41},
        {"thumb", wizard::kScrollThumbPosition, 7},
        {"end keeps", wizard::kScrollEnd, 40},
    };
    Show([this, &cases](dialogs::ui::TemplateDialog& window) {
        for (const StepCase& row : cases) {
            // Both bars go back to 40 for each row, so a wrong result in one row does not shift
            // the rows after it.
            m_page.OnHScroll(wizard::kScrollThumbTrack, 40);
            m_page.OnVScroll(wizard::kScrollThumbTrack, 40);
            m_page.OnHScroll(row.code, 7);
            m_page.OnVScroll(row.code, 7);
            EXPECT_EQ(m_page.HorzPos(), row.expected) << row.name;
            EXPECT_EQ(m_page.VertPos(), row.expected) << row.name;
            EXPECT_EQ(Bar(window, ids::kHorzBar).value(), row.expected) << row.name;
            // Scale 100 and both positions at the same value: the canvas must have followed both
            // handlers, not just the last one called.
            EXPECT_EQ(m_workspace.m_dcCanvas, Expected(100, row.expected, row.expected))
                << row.name;
        }
    });
}

// One key with the position it must lead to from 40. The modifiers default to none, so just the
// keypad row has to name them.
struct KeyCase {
    const char* name;
    Qt::Key key;
    std::int16_t expected;  // from 40
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

TEST_F(CropPageTest, KeysOnTheScrollBarsMoveByOneWhateverTheOrientation) {
    // The keys map to the same single step on both bars, so Up and Left both lower the position
    // even across the bar's direction. Home gives 39, where a jump to the minimum would give 0.
    // Arrow keys on the keypad arrive with KeypadModifier set and must not be refused for it.
    const KeyCase cases[] = {
        {"Page Up", Qt::Key_PageUp, 39},
        {"Page Down", Qt::Key_PageDown, 41},
        {"Home", Qt::Key_Home, 39},
        {"End", Qt::Key_End, 41},
        {"Up", Qt::Key_Up, 39},
        {"Down", Qt::Key_Down, 41},
        {"Left", Qt::Key_Left, 39},
        {"Right", Qt::Key_Right, 41},
        {"keypad Left", Qt::Key_Left, 39, Qt::KeypadModifier},
    };
    Show([this, &cases](dialogs::ui::TemplateDialog& window) {
        for (const KeyCase& row : cases) {
            for (const int id : {ids::kHorzBar, ids::kVertBar}) {
                QScrollBar& bar = Bar(window, id);
                if (id == ids::kHorzBar)
                    m_page.OnHScroll(wizard::kScrollThumbTrack, 40);
                else
                    m_page.OnVScroll(wizard::kScrollThumbTrack, 40);
                bar.setFocus();
                // A click is a press and a release, so the step is followed by the end code, which
                // leaves a position inside the range alone.
                QTest::keyClick(&bar, row.key, row.modifiers);
                EXPECT_EQ(id == ids::kHorzBar ? m_page.HorzPos() : m_page.VertPos(), row.expected)
                    << row.name << " on " << id;
                EXPECT_EQ(bar.value(), row.expected) << row.name << " on " << id;
            }
        }
    });
}

TEST_F(CropPageTest, DraggingTheThumbComposesAtEveryMove) {
    Show([this](dialogs::ui::TemplateDialog& window) {
        QScrollBar& bar = Bar(window, ids::kHorzBar);
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = Qt::Horizontal;
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = option.sliderValue = bar.value();
        // The style works out the thumb's length from the page step and the range, so without it
        // the rectangle would not match the thumb on screen.
        option.pageStep = bar.pageStep();
        option.singleStep = bar.singleStep();
        const QRect thumb = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                        QStyle::SC_ScrollBarSlider, &bar);
        m_composed.clear();
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, thumb.center());
        QTest::mouseMove(&bar, thumb.center() + QPoint(20, 0));
        // Taken before the release, so that compositions made during the drag can be told from one
        // made by letting go.
        const std::size_t whileDragging = m_composed.size();
        const std::int16_t dragged = m_page.HorzPos();
        QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, thumb.center() + QPoint(20, 0));
        EXPECT_GE(whileDragging, 1u);
        // Just the direction is tested: how many positions 20 pixels are worth depends on the
        // length the style gives the groove and the thumb.
        EXPECT_GT(dragged, 50);
        EXPECT_EQ(m_composed.size(), whileDragging) << "release at the same place changes nothing";
        EXPECT_EQ(bar.value(), dragged);
        EXPECT_EQ(m_workspace.m_dcCanvas, Expected(100, dragged, 50));
    });
}

TEST_F(CropPageTest, TrackbarAt800ShowsThePictureAtOneEighthCentred) {
    Show([this](dialogs::ui::TemplateDialog& window) {
        auto* scale = window.ControlAs<QSlider>(ids::kScaleBar);
        scale->setFocus();
        m_composed.clear();
        // End jumps to the maximum here, unlike on the scroll bars, where it is a single step.
        QTest::keyClick(scale, Qt::Key_End);
        EXPECT_EQ(m_page.Scale(), 800);
        EXPECT_EQ(scale->value(), 800);
        // The key press and its release each compose, changed or not.
        EXPECT_EQ(m_composed.size(), 2u);
        // 640 × 480 at 0.125 is 80 × 60 at (80, 117).
        Surface expected(240, 294, kWhite);
        // The factor is 100 / 800 = 0.125. The left edge is 0.5 × (80 + 240) − 80 = 80 and the top
        // is 0.5 × (60 + 294) − 60 = 117; the right and bottom arguments are exclusive. Drawn by
        // hand, so it checks the geometry independently of ComposeCanvas.
        expected.FillRect(80, 117, 160, 177, kPictureColor);
        EXPECT_EQ(m_workspace.m_dcCanvas, expected);

        QTest::keyClick(scale, Qt::Key_End);
        EXPECT_EQ(m_composed.size(), 4u) << "at the end already: composes again";
        QTest::keyClick(scale, Qt::Key_Up);
        EXPECT_EQ(m_page.Scale(), 799) << "the minimum is at the top";
        QTest::keyClick(scale, Qt::Key_PageUp);
        // The range is 800 − 100 = 700, a fifth of it is 140, and 799 − 140 = 659.
        EXPECT_EQ(m_page.Scale(), 659) << "a page is a fifth of the range";
    });
}

// A 24-megapixel photo: the trackbar reaches the scale at which all of it fits, with steps that
// cross the wider range in about as many presses as 100 … 800.
TEST_F(CropPageTest, TrackbarOfALargePhotoEndsWhereTheWholePictureFits) {
    // Replaces the picture from SetUp before the page opens. The width decides the maximum: it
    // needs 2500 to fit 240 pixels, while the height needs only 100 · 4000 / 294, about 1361.
    SetPicture(Surface(6000, 4000, kPictureColor));
    Show([this](dialogs::ui::TemplateDialog& window) {
        auto* scale = window.ControlAs<QSlider>(ids::kScaleBar);
        EXPECT_EQ(scale->minimum(), 100);
        EXPECT_EQ(scale->maximum(), 2500);  // ceil(100 · 6000 / 240)
        // The range is 2400 instead of 700, about 3.4 times as wide, which gives a line step of 3;
        // a fifth of 2400 is the page step of 480.
        EXPECT_EQ(scale->singleStep(), 3);
        EXPECT_EQ(scale->pageStep(), 480);
        scale->setFocus();
        QTest::keyClick(scale, Qt::Key_End);
        EXPECT_EQ(m_page.Scale(), 2500);
        // 6000 × 4000 at the float nearest 0.04 is 239 × 159, centred at (0, 67).
        Surface expected(240, 294, kWhite);
        // The float lies slightly below 0.04, so 6000 times it truncates to 239 and not 240, and
        // likewise 159. The offsets 0.5 × (239 + 240) − 239 = 0.5 and 0.5 × (159 + 294) − 159 =
        // 67.5 truncate to 0 and 67.
        expected.FillRect(0, 67, 239, 67 + 159, kPictureColor);
        EXPECT_EQ(m_workspace.m_dcCanvas, expected);
        QTest::keyClick(scale, Qt::Key_Up);
        EXPECT_EQ(m_page.Scale(), 2497);
        // From the minimum of 100 one page down is 100 + 480 = 580.
        QTest::keyClick(scale, Qt::Key_Home);
        QTest::keyClick(scale, Qt::Key_PageDown);
        EXPECT_EQ(m_page.Scale(), 580);
        // Leaves the scale at 2500 on purpose for the next showing, where it lies beyond the
        // smaller picture's range.
        QTest::keyClick(scale, Qt::Key_End);
    });
    // The next page's picture is small again: the scale comes back within 100 … 800.
    SetPicture(Surface(640, 480, kPictureColor));
    Show([this](dialogs::ui::TemplateDialog& window) {
        auto* scale = window.ControlAs<QSlider>(ids::kScaleBar);
        // This picture would fit at ceil(100 · 640 / 240) = 267 already, so 800 is the least the
        // maximum can be, not a result of the size.
        EXPECT_EQ(scale->maximum(), 800);
        EXPECT_EQ(scale->singleStep(), 1);
        // The page's own scale has to be brought back too, not just the slider's value, because
        // the canvas is composed from it.
        EXPECT_EQ(m_page.Scale(), 800);
        EXPECT_EQ(scale->value(), 800);
        EXPECT_EQ(m_workspace.m_dcCanvas, Expected(800, 50, 50));
    });
    SetPicture(Surface(12000, 8000, kPictureColor));
    Show([](dialogs::ui::TemplateDialog& window) {
        // The maximum has no fixed upper limit at 2500: 100 · 12000 / 240 = 5000.
        EXPECT_EQ(window.ControlAs<QSlider>(ids::kScaleBar)->maximum(), 5000);
    });
}

TEST_F(CropPageTest, MaskCheckBoxBlacksExactlyWhereTheMaskViewIsBlack) {
    // Left half s = 100 (black in the view), right half s = 101 (white), a dark square below.
    Surface mask(240, 294, Rgb(50, 50, 1));
    // The two halves differ by one in a single channel, 50 + 50 + 0 against 50 + 50 + 1, so they
    // sit on either side of the threshold. The order matters: the dark square is drawn last,
    // inside the white half.
    mask.FillRect(0, 0, 120, 294, Rgb(50, 50, 0));
    mask.FillRect(150, 200, 200, 250, Rgb(0, 0, 0));
    // Written before Show because the page reads the mask of its page number when it opens; page
    // index 0 has the number "00".
    testing_support::WriteBmp24(m_templateDir / "mask00.bmp", mask);
    // A picture of the canvas's own size at scale 100 and position 50 lands at (0, 0) and covers
    // it exactly. Without the mask no pixel is white, so each one below must be black or the
    // picture's colour.
    SetPicture(Surface(240, 294, kPictureColor));
    Show([this, &mask](dialogs::ui::TemplateDialog& window) {
        Surface view;
        wizard::BuildMaskView(mask, view);
        EXPECT_EQ(m_page.MaskView(), view);
        // The workspace keeps the mask as read from the file, while the black and white view made
        // from it belongs to the page.
        EXPECT_EQ(m_workspace.m_dcMask, mask);
        // Columns 119 and 120 are the last of the black half and the first of the white one, so a
        // boundary off by one shows here.
        EXPECT_EQ(view.GetPixel(119, 0), 0u);
        EXPECT_EQ(view.GetPixel(120, 0), kWhite);

        auto* check = window.ControlAs<QCheckBox>(ids::kShowMask);
        QTest::mouseClick(check, Qt::LeftButton);
        ASSERT_TRUE(check->isChecked());
        // Goes through all 70560 pixels and stops at the first wrong one, so a failure reports one
        // coordinate and not thousands.
        for (int x = 0; x < 240; ++x)
            for (int y = 0; y < 294; ++y)
                ASSERT_EQ(m_workspace.m_dcCanvas.GetPixel(x, y),
                          view.GetPixel(x, y) == 0 ? 0u : kPictureColor)
                    << x << "," << y;
        // Scrolling keeps the mask on while the box is checked.
        m_page.OnHScroll(wizard::kScrollLineDown, 0);
        EXPECT_EQ(m_workspace.m_dcCanvas, Expected(100, 51, 50, &view));

        QTest::mouseClick(check, Qt::LeftButton);
        EXPECT_EQ(m_workspace.m_dcCanvas, Expected(100, 51, 50));
        // Checks the box once more so that the page is left with the mask on; otherwise the
        // comparison after Show would prove nothing.
        QTest::mouseClick(check, Qt::LeftButton);
        // "Continue" leaves the canvas without the mask.
        window.ControlAs<QPushButton>(ids::kContinue)->click();
    });
    // Looked at after the modal loop has ended, because this canvas is what remains in the
    // workspace once the page is gone. The position 51 from the line step stays.
    EXPECT_EQ(m_workspace.m_dcCanvas, Expected(100, 51, 50));
}

TEST_F(CropPageTest, ScaleAndPositionsCarryOverToTheNextShowingWhileTheCheckBoxClears) {
    const std::int16_t first = Show([this](dialogs::ui::TemplateDialog& window) {
        auto* scale = window.ControlAs<QSlider>(ids::kScaleBar);
        scale->setFocus();
        // One page step from 100 is 140, which gives the 240 expected at the second showing.
        QTest::keyClick(scale, Qt::Key_PageDown);
        m_page.OnHScroll(wizard::kScrollThumbPosition, 30);
        m_page.OnVScroll(wizard::kScrollThumbPosition, 70);
        window.ControlAs<QCheckBox>(ids::kShowMask)->click();
        // Leaves with the box still checked, so the next showing has something to clear.
        window.ControlAs<QPushButton>(ids::kBack)->click();
    });
    EXPECT_EQ(first, wizard::StepBack);
    // Moves on to the other page number: the scale and positions live in the page object, not with
    // a template page.
    m_workspace.m_nPageIndex = 1;
    m_composed.clear();
    Show([](dialogs::ui::TemplateDialog& window) {
        EXPECT_EQ(window.ControlAs<QSlider>(ids::kScaleBar)->value(), 240);
        EXPECT_EQ(Bar(window, ids::kHorzBar).value(), 30);
        EXPECT_EQ(Bar(window, ids::kVertBar).value(), 70);
        EXPECT_FALSE(window.ControlAs<QCheckBox>(ids::kShowMask)->isChecked());
    });
    // The kept values must be in place before the first composition. Opening with the defaults and
    // correcting them afterwards would give two entries.
    ASSERT_EQ(m_composed.size(), 1u);
    EXPECT_EQ(m_composed[0].canvas, Expected(240, 30, 70));
}

TEST_F(CropPageTest, LoadsTheLayoutAndMaskOfTheCurrentPageNumber) {
    // Only number 01 gets files, so reading those of another page would show up as a missing
    // layout or mask.
    testing_support::WriteBmp24(m_templateDir / "template01.bmp", Surface(240, 294, Rgb(1, 2, 3)));
    testing_support::WriteBmp24(m_templateDir / "mask01.bmp", Surface(240, 294, Rgb(0, 0, 0)));
    m_workspace.m_nPageIndex = 1;
    Show([this](dialogs::ui::TemplateDialog& window) {
        EXPECT_EQ(m_page.Layout(), Surface(240, 294, Rgb(1, 2, 3)));
        // An all-black mask file turns into a view that is black throughout.
        EXPECT_EQ(m_page.MaskView(), Surface(240, 294, 0));
        const QImage shown = window.grab().toImage();
        // The layout is painted at half size, 120 × 147, from (30, 170). This is its first pixel,
        // and (149, 316) = (30 + 119, 170 + 146) is its last.
        EXPECT_EQ(shown.pixel(30, 170) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
        EXPECT_EQ(shown.pixel(149, 316) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
    });
    // Page 00 has neither file: no layout, and a mask view that hides nothing.
    m_workspace.m_nPageIndex = 0;
    // Stands for a mask left over from another page. The page must empty it when it finds no file,
    // or the old mask would stay in the workspace.
    m_workspace.m_dcMask = Surface(3, 3);
    Show([this](dialogs::ui::TemplateDialog&) {
        EXPECT_TRUE(m_page.Layout().IsEmpty());
        EXPECT_TRUE(m_workspace.m_dcMask.IsEmpty());
        EXPECT_EQ(m_page.MaskView(), Surface(240, 294, kWhite));
    });
}

// One way out of the page: what is done to the window and the step code DoModal must then return.
struct EndCase {
    const char* name;
    std::function<void(dialogs::ui::TemplateDialog&)> act;
    std::int16_t expected;
};

TEST_F(CropPageTest, EndsWithTheStepCodeOfEachWayOut) {
    // Builds the action for a button. The id is captured by value because the returned function
    // outlives this call.
    const auto click = [](int id) {
        return [id](dialogs::ui::TemplateDialog& w) { w.ControlAs<QPushButton>(id)->click(); };
    };
    // Sets the focus before the key, since the outcome depends on it: Return on the trackbar goes
    // to the default button, Return on Back presses Back itself.
    const auto key = [](int focusId, Qt::Key key) {
        return [focusId, key](dialogs::ui::TemplateDialog& w) {
            w.Control(focusId)->setFocus();
            QTest::keyClick(w.Control(focusId), key);
        };
    };
    // Exit, Escape and the close box all have to give the same quit code. An action that failed to
    // close the window would be seen as kStillOpen, as Show then ends it with that.
    const EndCase cases[] = {
        {"Continue", click(ids::kContinue), wizard::StepNext},
        {"Back", click(ids::kBack), wizard::StepBack},
        {"Exit", click(ids::kExit), wizard::StepQuitCrop},
        {"Escape", key(ids::kScaleBar, Qt::Key_Escape), wizard::StepQuitCrop},
        {"Enter on the trackbar is the default button", key(ids::kScaleBar, Qt::Key_Return),
         wizard::StepNext},
        {"Enter on Back clicks Back", key(ids::kBack, Qt::Key_Return), wizard::StepBack},
        {"close box", [](dialogs::ui::TemplateDialog& w) { w.close(); }, wizard::StepQuitCrop},
    };
    for (const EndCase& row : cases)
        EXPECT_EQ(Show(row.act), row.expected) << row.name;
}

// The canvas's own widget, over the painted canvas.
QWidget& Canvas(dialogs::ui::TemplateDialog& window) {
    for (QWidget* child : window.findChildren<QWidget*>())
        if (child->accessibleName() == QStringLiteral("Picture on the page"))
            return *child;
    ADD_FAILURE() << "no canvas widget";
    return window;
}

// Sends the move in two parts, so the page has to handle a position in mid-drag. The expected
// results count the whole distance from the press.
void Drag(QWidget& canvas, QPoint from, QPoint to) {
    QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(&canvas, (from + to) / 2);
    QTest::mouseMove(&canvas, to);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, to);
}

// Sends all notches in a single event, 120 units each. Positive is away from the user, and `at` is
// in the widget's own coordinates.
void Wheel(QWidget& canvas, QPoint at, int notches) {
    QWheelEvent wheel(at, canvas.mapToGlobal(at), QPoint(),
                      QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
}

void Keys(QWidget& target, int key, int times) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&target, static_cast<Qt::Key>(key));
}

// Dragging, the wheel and the keys on the canvas land where the scroll bars' and the trackbar's
// own steps do, canvas and all. The 640 × 480 picture at 100 moves 8.8 pixels a horizontal step
// and 7.74 a vertical one; the canvas widget's point (123, 150) is the page's centre.
TEST_F(CropPageTest, HandlingTheCanvasGivesWhatTheScrollBarAndTrackbarStepsGive) {
    using Act = std::function<void(dialogs::ui::TemplateDialog&)>;
    const auto horz = [](dialogs::ui::TemplateDialog& w) -> QWidget& {
        return *w.Control(ids::kHorzBar);
    };
    const auto vert = [](dialogs::ui::TemplateDialog& w) -> QWidget& {
        return *w.Control(ids::kVertBar);
    };
    const auto scale = [](dialogs::ui::TemplateDialog& w) -> QWidget& {
        return *w.Control(ids::kScaleBar);
    };
    const QPoint centre(123, 150);
    // Each row does the same thing twice, by hand on the canvas and by steps on the controls, and
    // states the scale and positions that both must reach.
    struct Row {
        const char* name;
        Act hand, steps;
        std::int16_t scale, horz, vert;
    };
    // Dragging moves the picture with the pointer, and the picture goes right as the position
    // falls, so 88 / 8.8 = 10 steps right leads from 50 to 40. Distances round to the nearest
    // step: 39 / 7.74 = 5.04 gives 5, and 77 / 7.74 = 9.95 gives 10.
    const Row rows[] = {
        {"drag right by ten steps",
         [centre](auto& w) { Drag(Canvas(w), centre, centre + QPoint(88, 0)); },
         [horz](auto& w) { Keys(horz(w), Qt::Key_Left, 10); }, 100, 40, 50},
        {"drag up by five steps",
         [centre](auto& w) { Drag(Canvas(w), centre, centre + QPoint(0, -39)); },
         [vert](auto& w) { Keys(vert(w), Qt::Key_Down, 5); }, 100, 50, 55},
        {"drag left and down",
         [centre](auto& w) { Drag(Canvas(w), centre, centre + QPoint(-44, 77)); },
         [horz, vert](auto& w) {
             Keys(horz(w), Qt::Key_Right, 5);
             Keys(vert(w), Qt::Key_Up, 10);
         },
         100, 55, 40},
        {"drag far beyond the right end",
         [centre](auto& w) { Drag(Canvas(w), centre, centre + QPoint(1000, 0)); },
         [horz](auto& w) { Keys(horz(w), Qt::Key_Left, 60); }, 100, 0, 50},
        {"wheel two notches towards the user, then one away",
         [centre](auto& w) {
             // Towards the user raises the scale: 100 + 2 − 1 = 101. With the pointer on the
             // page's centre both positions remain at 50.
             Wheel(Canvas(w), centre, -2);
             Wheel(Canvas(w), centre, 1);
         },
         [scale](auto& w) {
             Keys(scale(w), Qt::Key_Down, 2);
             Keys(scale(w), Qt::Key_Up, 1);
         },
         101, 50, 50},
        {"arrow keys on the canvas",
         [](auto& w) {
             Keys(Canvas(w), Qt::Key_Right, 3);
             Keys(Canvas(w), Qt::Key_Up, 2);
             // Page Down on the canvas is one vertical step, as on the vertical bar: 50 − 2 + 1 =
             // 49.
             Keys(Canvas(w), Qt::Key_PageDown, 1);
         },
         [horz, vert](auto& w) {
             Keys(horz(w), Qt::Key_Right, 3);
             Keys(vert(w), Qt::Key_Up, 2);
             Keys(vert(w), Qt::Key_PageDown, 1);
         },
         100, 53, 49},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Composed results[2];
        for (int way = 0; way < 2; ++way) {
            // A new page for each way, so both start from scale 100 and positions 50, 50. Show
            // cannot be used here, as it works on the fixture's page.
            CWizCropPage page(m_workspace);
            const Act& act = way == 0 ? row.hand : row.steps;
            // Capturing everything by reference holds because DoModal below does not return until
            // this has run and ended the dialog.
            QTimer::singleShot(0, [&] {
                dialogs::ui::TemplateDialog& window = *page.Window();
                act(window);
                // The canvas has to be kept per way: both pages compose into the same workspace,
                // so the second run overwrites what the first one left.
                results[way] = {page.Scale(), page.HorzPos(), page.VertPos(),
                                m_workspace.m_dcCanvas};
                EXPECT_EQ(Bar(window, ids::kHorzBar).value(), page.HorzPos());
                EXPECT_EQ(Bar(window, ids::kVertBar).value(), page.VertPos());
                window.EndDialog(kStillOpen);
            });
            page.DoModal();
        }
        EXPECT_EQ(results[0].scale, row.scale);
        EXPECT_EQ(results[0].horz, row.horz);
        EXPECT_EQ(results[0].vert, row.vert);
        EXPECT_EQ(results[1].scale, row.scale) << "the steps";
        EXPECT_EQ(results[1].horz, row.horz) << "the steps";
        EXPECT_EQ(results[1].vert, row.vert) << "the steps";
        // Ties the two ways together: the scale and positions could agree while the canvas still
        // showed an earlier step.
        EXPECT_TRUE(results[0].canvas == results[1].canvas);
    }
}

// Over a point off the centre the wheel keeps the picture's point under the pointer, to within a
// position step, while the scale moves by the trackbar's line step.
TEST_F(CropPageTest, WheelScalesAboutThePointer) {
    Show([](dialogs::ui::TemplateDialog& window) {
        QWidget& canvas = Canvas(window);
        // The canvas widget's origin lies 3 pixels up and left of the page's, hence the 3 added to
        // both coordinates.
        const QPoint pointer(40 + 3, 60 + 3);  // the page's (40, 60)
        // 100 notches towards the user at a line step of 1 add 100 to the scale of 100.
        Wheel(canvas, pointer, -100);          // down to scale 200: 320 × 240
        auto* scale = window.ControlAs<QSlider>(ids::kScaleBar);
        EXPECT_EQ(scale->value(), 200);
        const int horz = Bar(window, ids::kHorzBar).value();
        const int vert = Bar(window, ids::kVertBar).value();
        // At 100 and 50, 50 the page's (40, 60) shows the picture's (240, 153); at 200 that
        // point is (120, 76), which the positions must bring near (40, 60).
        const auto geometry = wizard::ComputeCanvasGeometry(
            640, 480, 200, static_cast<std::int16_t>(horz), static_cast<std::int16_t>(vert));
        // A step at this scale is (320 + 240) / 100 = 5.6 pixels across and 5.34 down, so 6 allows
        // one step of rounding. Position 57, for example, puts the corner at −79, and −79 + 120 =
        // 41.
        EXPECT_NEAR(geometry.x + 120, 40, 6) << horz;
        EXPECT_NEAR(geometry.y + 76, 60, 6) << vert;
    });
}

TEST_F(CropPageTest, TabFollowsTheTemplateOrder) {
    Show([](dialogs::ui::TemplateDialog& window) {
        // The first tab stop, Exit, has the focus at the start; the canvas and the scroll bars
        // that move the picture come after "Continue".
        std::vector<QWidget*> order = gui_testing::TabOrder(window, 8);
        ASSERT_EQ(order.size(), 9u);
        EXPECT_EQ(order[3]->accessibleName(), QStringLiteral("Picture on the page"));
        // The canvas has no control id to look it up by, so it is checked by name and then blanked
        // to let the rest be compared as one list.
        order[3] = nullptr;
        EXPECT_EQ(order, (std::vector<QWidget*>{
                             window.Control(ids::kExit), window.Control(ids::kBack),
                             window.Control(ids::kContinue), nullptr, window.Control(ids::kHorzBar),
                             window.Control(ids::kVertBar), window.Control(ids::kScaleBar),
                             window.Control(ids::kShowMask), window.Control(ids::kExit)}));
    });
}

// Runs the page on the real template and photo and saves two pictures of it. The checks look at a
// few telling places and not at exact images.
TEST_F(CropPageTest, ScreenshotWithTheClassicTemplateAndTheLandscape) {
    const fs::path source = fs::path(PALTRUNE_SOURCE_DIR);
    const fs::path classic = source / "templates" / "Classic";
    const fs::path landscape = source / "resources" / "landscape.jpg";
    ASSERT_TRUE(fs::exists(classic / "template00.bmp"));
    // The slash is added by hand because path::string() gives none, and SetUp's value for this
    // field ends in one as well.
    m_workspace.m_strTemplateDir = classic.string() + "/";
    ASSERT_TRUE(m_workspace.m_picture.LoadFromFile(landscape.string()));
    Show([](dialogs::ui::TemplateDialog& window) {
        auto* scale = window.ControlAs<QSlider>(ids::kScaleBar);
        scale->setFocus();
        QTest::keyClick(scale, Qt::Key_PageDown);
        window.ControlAs<QCheckBox>(ids::kShowMask)->click();
        gui_testing::SaveScreenshot(window, QStringLiteral("crop_page_mask"));
        // Taken while the mask is on. Scale and positions do not change before the second grab, so
        // the two images can be compared pixel by pixel.
        const QImage masked = window.grab().toImage();
        window.ControlAs<QCheckBox>(ids::kShowMask)->click();
        gui_testing::SaveScreenshot(window, QStringLiteral("crop_page"));
        const QImage shown = window.grab().toImage();

        // The picture fills the canvas at (right − 250, 10): many colours, none of it blank.
        const QRect canvas(window.width() - 250, 10, 240, 294);
        // A flat or blank canvas would have a handful of colours; a photograph has far more than
        // 500.
        EXPECT_GT(gui_testing::DistinctColours(shown, canvas), 500);
        // With the mask shown, the title bar of the Classic page is black, the middle is not.
        EXPECT_EQ(QColor(masked.pixel(canvas.left() + 120, canvas.top() + 10)), QColor(Qt::black));
        EXPECT_NE(QColor(masked.pixel(canvas.center())), QColor(Qt::black));
        // Where the mask view is white the picture has to come through unchanged, not darkened or
        // blended.
        EXPECT_EQ(masked.pixel(canvas.center()), shown.pixel(canvas.center()));

        // The layout at half size at (30, 170): its dark title and button bars at the top and
        // the bottom of the 120 × 147 rectangle, the window's face just beyond it.
        const QRect layout(30, 170, 120, 147);
        // Taken from the window's palette, so the comparison holds whatever colours the style
        // uses.
        const QColor face = window.palette().color(QPalette::Window);
        EXPECT_LT(qGray(shown.pixel(layout.left() + 60, layout.top() + 3)), 120);
        EXPECT_LT(qGray(shown.pixel(layout.left() + 60, layout.bottom() - 3)), 120);
        EXPECT_NE(QColor(shown.pixel(layout.center())), face);
        // QRect::right() is the last column inside, 30 + 120 − 1 = 149, so this looks at column
        // 151, just past the layout. If the layout were drawn larger than half size, it would show
        // here.
        EXPECT_EQ(QColor(shown.pixel(layout.right() + 2, layout.center().y())), face);
        EXPECT_EQ(QColor(shown.pixel(layout.center().x(), layout.bottom() + 2)), face);
    });
}

}  // namespace
