// The builder places and styles every control as its template says; the template dialog routes
// Enter, Escape and the close box as the platform's dialogs do.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "GuiTestSupport.h"
#include "gui/framework/QtListModel.h"
#include "gui/framework/TemplateDialog.h"

namespace {

using dialogs::ui::TemplateDialog;

class DialogBuilderTest : public ::testing::Test {
  protected:
    // Qt widgets can only be constructed once an application object exists, so this has to run
    // before a test body builds its first TemplateDialog.
    void SetUp() override { gui_testing::EnsureApplication(); }
};

// One expected control. The QRect holds x, y, width and height in that order, so {276, 29, 150,
// 393} covers x from 276 to 425 and y from 29 to 421, in the coordinates of the control's parent.
struct PlacementCase {
    int templateId;
    int controlId;
    const char* metaClass;
    QRect pixels;
};

TEST_F(DialogBuilderTest, PlacesControlsAtTheirRectanglesInPixels) {
    const PlacementCase cases[] = {
        {102, 1000, "QListWidget", {276, 29, 150, 393}},
        {102, 1012, "QProgressBar", {363, 196, 211, 19}},
        {102, 1009, "QRadioButton", {546, 406, 37, 16}},
        {103, 1030, "QLineEdit", {97, 325, 148, 22}},
        {107, 1029, "QSlider", {207, 110, 27, 193}},
        {107, 1025, "QScrollBar", {247, 16, 15, 289}},
        {107, 1032, "QCheckBox", {337, 364, 138, 22}},
        {140, 1000, "QPushButton", {369, 404, 145, 22}},
    };
    for (const PlacementCase& row : cases) {
        // A new dialog per row keeps the cases independent, even where several rows name the same
        // template.
        TemplateDialog dialog(row.templateId);
        QWidget* control = dialog.Control(row.controlId);
        ASSERT_NE(control, nullptr) << row.templateId << "/" << row.controlId;
        // className() gives the most derived class that has its own meta-object. Replacing a
        // control with a subclass that declares Q_OBJECT would therefore fail here, although a
        // qobject_cast to the base class would still succeed.
        EXPECT_STREQ(control->metaObject()->className(), row.metaClass) << row.controlId;
        EXPECT_EQ(control->geometry(), row.pixels) << row.templateId << "/" << row.controlId;
    }
}

TEST_F(DialogBuilderTest, WindowHasTitleAndFixedSizeOfItsTemplate) {
    TemplateDialog library(102);
    EXPECT_EQ(library.windowTitle(), QStringLiteral("Paltrune 2.00"));
    // Equal minimum and maximum sizes are what make the window fixed, so both are compared with
    // the same 660 by 479.
    EXPECT_EQ(library.minimumSize(), QSize(660, 479));
    EXPECT_EQ(library.maximumSize(), QSize(660, 479));
    EXPECT_TRUE(library.windowFlags() & Qt::WindowMinimizeButtonHint);
    TemplateDialog intro(110);
    EXPECT_EQ(intro.windowTitle(), QStringLiteral("Morlith 1.0"));
    EXPECT_EQ(intro.maximumSize(), QSize(525, 438));
}

TEST_F(DialogBuilderTest, HiddenAtStartOnlyWhereTheTemplateSaysSo) {
    TemplateDialog library(102);
    // isVisible() is true only if the ancestors are shown as well. Without show() the two hidden
    // controls would pass for the wrong reason and 1003 would fail.
    library.show();
    EXPECT_FALSE(library.Control(1011)->isVisible());
    EXPECT_FALSE(library.Control(1012)->isVisible());
    EXPECT_TRUE(library.Control(1003)->isVisible());
    TemplateDialog blend(108);
    blend.show();
    EXPECT_TRUE(blend.Control(1022)->isVisible());
    EXPECT_TRUE(blend.Control(1023)->isVisible());
    EXPECT_EQ(blend.ControlAs<QLabel>(1022)->text(), QStringLiteral("   Mixing skin data..."));
}

TEST_F(DialogBuilderTest, ProgressBarLiesAbovePanelAndPanelAboveTexts) {
    TemplateDialog blend(108);
    // childAt() skips hidden children, so the dialog must be shown before it can tell which of the
    // overlapping controls is on top.
    blend.show();
    // The middle of the progress bar is inside the panel; the bar must be what is hit there.
    const QPoint barCentre = blend.Control(1023)->geometry().center();
    EXPECT_EQ(blend.childAt(barCentre), blend.Control(1023));
    // A point of the panel above the bar that also lies over the font-colour text.
    EXPECT_EQ(blend.childAt(QPoint(130, 150)), blend.Control(1022));
}

// The dialogs are not shown here, so no focus change has moved the default frame yet and
// isDefault() tells what building the dialog set.
TEST_F(DialogBuilderTest, DefaultButtonOnlyWhereTheTemplateSaysSo) {
    TemplateDialog intro(110);
    EXPECT_TRUE(intro.ControlAs<QPushButton>(1)->isDefault());
    EXPECT_FALSE(intro.ControlAs<QPushButton>(2)->isDefault());
    TemplateDialog library(102);
    for (int id : {1004, 1005, 1006, 1007, 1008, 1013})
        EXPECT_FALSE(library.ControlAs<QPushButton>(id)->isDefault()) << id;
}

TEST_F(DialogBuilderTest, RadioButtonsOfOneGroupExcludeEachOther) {
    TemplateDialog library(102);
    auto* cf = library.ControlAs<QRadioButton>(1009);
    auto* nand = library.ControlAs<QRadioButton>(1010);
    cf->setChecked(true);
    nand->setChecked(true);
    // Nothing unchecks the first button directly: checking the second one does it, which works
    // only if both are in one exclusive group. The click() below then tests the way back.
    EXPECT_FALSE(cf->isChecked());
    cf->click();
    EXPECT_TRUE(cf->isChecked());
    EXPECT_FALSE(nand->isChecked());
    // ClickFocus lets the mouse give the button focus but leaves it out of the Tab order.
    EXPECT_EQ(cf->focusPolicy(), Qt::ClickFocus);
}

// By default a vertical QSlider has its minimum at the bottom and Up raises the value. Appearance
// and key direction are separate properties in Qt, so both are checked: from 50, Down gives 51,
// then two Ups give 49.
TEST_F(DialogBuilderTest, VerticalTrackbarHasItsMinimumAtTheTop) {
    TemplateDialog crop(107);
    crop.show();
    auto* slider = crop.ControlAs<QSlider>(1029);
    EXPECT_EQ(slider->orientation(), Qt::Vertical);
    slider->setValue(50);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Down);
    EXPECT_EQ(slider->value(), 51);
    QTest::keyClick(slider, Qt::Key_Up);
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(slider->value(), 49);
    EXPECT_TRUE(slider->invertedAppearance());
}

TEST_F(DialogBuilderTest, SkinListShowsItsScrollBarAlwaysAndEnablesItOnlyWhenNeeded) {
    TemplateDialog library(102);
    library.show();
    auto* list = library.ControlAs<QListWidget>(1000);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_FALSE(list->verticalScrollBar()->isEnabled());
    for (int i = 0; i < 60; ++i)
        library.List(1000)->AddString("skin" + std::to_string(i));
    // The list view lays out new items in a delayed pass, so its scroll range is up to date only
    // after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->verticalScrollBar()->isEnabled());
}

// The Enter key with the focus on the given control ends the window with the given code.
struct EnterCase {
    const char* name;
    int templateId;
    int focusId;  // 0: the first tab stop
    int key;
    // What DoModal() must return: 1 for OK, 2 for Cancel, or the code a button handler passes to
    // EndDialog().
    int expected;
};

// Both Enter keys are covered: Key_Return is the one on the main keyboard, Key_Enter the one on
// the keypad.
TEST_F(DialogBuilderTest, EnterAndEscapeEndTheWindowAsThePlatformDoes) {
    const EnterCase cases[] = {
        {"library: Enter in the list is OK", 102, 1000, Qt::Key_Return, 1},
        {"library: Escape is Cancel", 102, 1000, Qt::Key_Escape, 2},
        {"intro: Enter goes to the default button, OK", 110, 0, Qt::Key_Return, 1},
        {"intro: Enter on Exit clicks Exit", 110, 2, Qt::Key_Enter, 2},
        {"template page: Enter in the name box clicks Continue (3)", 103, 1030, Qt::Key_Return, -3},
    };
    for (const EnterCase& row : cases) {
        TemplateDialog dialog(row.templateId);
        // Button 3 gets a handler only in dialogs that have it. The negative code cannot be
        // confused with the 1 of OK or the 2 of Cancel, so a result of -3 proves that this button
        // was clicked.
        if (auto* button = dialog.ControlAs<QPushButton>(3))
            QObject::connect(button, &QPushButton::clicked, &dialog,
                             [&dialog] { dialog.EndDialog(-3); });
        // DoModal() blocks until the dialog ends, so the key press must be queued beforehand. The
        // zero timer fires once the event loop runs, and the references to dialog and row stay
        // valid because DoModal() returns within the same iteration.
        QTimer::singleShot(0, &dialog, [&dialog, &row] {
            QWidget* target = row.focusId != 0 ? dialog.Control(row.focusId) : dialog.focusWidget();
            ASSERT_NE(target, nullptr);
            target->setFocus();
            QTest::keyClick(target, static_cast<Qt::Key>(row.key));
        });
        EXPECT_EQ(dialog.DoModal(), row.expected) << row.name;
    }
}

TEST_F(DialogBuilderTest, CloseBoxIsCancel) {
    TemplateDialog intro(110);
    // Closing the window must give the same result as Escape, the Cancel code 2.
    QTimer::singleShot(0, &intro, [&intro] { intro.close(); });
    EXPECT_EQ(intro.DoModal(), 2);
}

TEST_F(DialogBuilderTest, FirstTabStopHasTheFocusWhenTheWindowOpens) {
    TemplateDialog library(102);
    QWidget* focused = nullptr;
    QTimer::singleShot(0, &library, [&] {
        // The focus has to be read while the window is open. Only the pointer is kept, and the
        // dialog outlives the comparison after DoModal().
        focused = library.focusWidget();
        library.EndDialog(0);
    });
    library.DoModal();
    EXPECT_EQ(focused, library.Control(1000));
}

// Ends nothing on OK or Cancel, so a walk through the tab stops can press Enter at each one.
class EnterRecorder final : public TemplateDialog {
  public:
    // The clicked signal does not say which button sent it, so each connection captures its own
    // button. Controls that are not push buttons give a null cast and are passed over.
    explicit EnterRecorder(int templateId) : TemplateDialog(templateId) {
        for (QWidget* control : Builder().Controls())
            if (auto* button = qobject_cast<QPushButton*>(control))
                QObject::connect(button, &QPushButton::clicked, this,
                                 [this, button] { m_aClicked.push_back(button); });
    }
    // The clicked buttons in order, one entry per click, so a growth of exactly one tells that a
    // key press clicked one button.
    std::vector<QPushButton*> m_aClicked;
    int m_nOks = 0;

  protected:
    // The base version is not called, so the window stays open and the walk can go on. The count
    // shows that Enter reached OK without a button click.
    void OnOK() override { ++m_nOks; }
    void OnCancel() override {}
};

// Wherever the focus is, the button drawn as the default one is the one Enter clicks: the focused
// push button takes the frame, and it goes back to the template's default button (or to none)
// when the focus leaves the push buttons.
TEST_F(DialogBuilderTest, EnterClicksTheButtonDrawnAsTheDefaultOneWhereverTheFocusIs) {
    struct Row {
        int templateId;
        int firstFocus;                           // the first tab stop
        // The id framed at each stop, in Tab order. Each row ends with the value of its first
        // stop, as the walk wraps round. In template 107 the frame follows the focus over 2, 1003
        // and 1004, stays on 1004 while two other controls have the focus, then returns to 2.
        std::vector<int> framedAlongTheTabStops;  // 0: no button framed
    };
    const Row rows[] = {
        {103, 2, {2, 3, 3, 3, 2}},                 // Exit, list, Continue, name, Exit again
        {105, 2, {2, 1003, 1005, 1006, 2}},        // every tab stop a push button
        {107, 2, {2, 1003, 1004, 1004, 1004, 2}},  // ... then the trackbar and the check box
        {110, 1, {1, 2, 1}},
        {102, 1000, {0, 0, 1006, 1004, 1005, 1007, 1008, 1013, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.templateId);
        EnterRecorder dialog(row.templateId);
        std::vector<int> framed, clicked;
        QTimer::singleShot(0, &dialog, [&] {
            // Widgets get real focus events only in an active window, and the frame follows the
            // focus, so the walk waits for activation first.
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            EXPECT_EQ(dialog.focusWidget(), dialog.Control(row.firstFocus));
            for (std::size_t step = 0; step < row.framedAlongTheTabStops.size(); ++step) {
                QWidget* focused = dialog.focusWidget();
                int framedId = 0;
                for (QWidget* control : dialog.Builder().Controls()) {
                    auto* button = qobject_cast<QPushButton*>(control);
                    if (button != nullptr && button->isDefault()) {
                        EXPECT_EQ(framedId, 0) << "one framed button at most";
                        // The id is found by position: Controls() and the template's controls must
                        // have the same order, so that the control at index 2 has the id of
                        // controls[2].
                        framedId = dialog.Builder()
                                       .Template()
                                       .controls[static_cast<std::size_t>(
                                           std::find(dialog.Builder().Controls().begin(),
                                                     dialog.Builder().Controls().end(), control) -
                                           dialog.Builder().Controls().begin())]
                                       .id;
                    }
                }
                framed.push_back(framedId);
                const std::size_t before = dialog.m_aClicked.size();
                const int oksBefore = dialog.m_nOks;
                QTest::keyClick(focused, Qt::Key_Return);
                // The result is coded so that it can be compared with the framed id: that id if
                // the framed button was clicked, -1 for another button, 0 for a single OK without
                // a click, and -2 for anything else. Clicks are looked at first, so an OK that
                // comes along with a click does not count as 0.
                if (dialog.m_aClicked.size() == before + 1) {
                    QPushButton* button = dialog.m_aClicked.back();
                    clicked.push_back(button == dialog.Control(framedId) ? framedId : -1);
                } else {
                    clicked.push_back(dialog.m_nOks == oksBefore + 1 ? 0 : -2);
                }
                // The focus is read again rather than reusing the earlier pointer, so Tab starts
                // from wherever Enter left it.
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            }
            dialog.EndDialog(0);
        });
        dialog.DoModal();
        EXPECT_EQ(framed, row.framedAlongTheTabStops);
        // Compared with what was seen framed, not with the table, so a wrong frame and a wrong
        // click show up as separate failures.
        EXPECT_EQ(clicked, framed) << "what Enter did at each stop";
    }
}

// Single selection as the platform's list boxes have it, through real clicks: once an entry is
// chosen, neither the blank area under the entries nor a Ctrl-click leaves the list without one.
TEST_F(DialogBuilderTest, AListBoxKeepsItsSelectionAgainstBlankAndControlClicks) {
    struct Row {
        int templateId;
        int listId;
    };
    for (const Row& row : {Row{102, 1000}, Row{102, 1001}, Row{103, 1000}}) {
        SCOPED_TRACE(std::to_string(row.templateId) + "/" + std::to_string(row.listId));
        TemplateDialog dialog(row.templateId);
        dialog.show();
        auto* list = dialog.ControlAs<QListWidget>(row.listId);
        ASSERT_NE(list, nullptr);
        dialog.List(row.listId)->AddString("moon");
        dialog.List(row.listId)->AddString("sky");
        // Created after the entries are added, so only selection changes from here on are counted.
        QSignalSpy changes(list, &QListWidget::itemSelectionChanged);
        QWidget* viewport = list->viewport();
        // visualItemRect() is in viewport coordinates, and the clicks are sent to the viewport
        // too, so the centre can be used as it is.
        const auto entry = [list](int i) { return list->visualItemRect(list->item(i)).center(); };
        const QPoint blank(viewport->width() / 2, viewport->height() - 4);
        // Guards the test itself: if two entries reached down to this point, the click below would
        // select one instead of hitting blank space.
        ASSERT_EQ(list->itemAt(blank), nullptr);

        QTest::mouseClick(viewport, Qt::LeftButton, {}, entry(1));
        EXPECT_EQ(dialog.List(row.listId)->GetCurSel(), 1);
        EXPECT_EQ(changes.count(), 1);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, blank);
        EXPECT_EQ(dialog.List(row.listId)->GetCurSel(), 1) << "blank area";
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, entry(1));
        EXPECT_EQ(dialog.List(row.listId)->GetCurSel(), 1) << "Ctrl-click on the chosen entry";
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, entry(0));
        EXPECT_EQ(list->selectedItems().size(), 1) << "Ctrl-click on another entry";
        EXPECT_EQ(dialog.List(row.listId)->GetCurSel(), 0);
        // Two changes over four clicks: the first selection and the move to entry 0. A higher
        // count would mean that the selection was dropped and restored in between, which
        // GetCurSel() alone would not show.
        EXPECT_EQ(changes.count(), 2);
    }
}

}  // namespace
