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
#include "dialogs/ControlIds.h"
#include "gui/framework/QtListModel.h"
#include "gui/framework/TemplateDialog.h"

namespace {

namespace ids = dialogs::ids;
using dialogs::kBlendPage;
using dialogs::kCropPage;
using dialogs::kFinishPage;
using dialogs::kIdCancel;
using dialogs::kIdOk;
using dialogs::kIntroPage;
using dialogs::kLibraryDialog;
using dialogs::kPicturePage;
using dialogs::kTemplatePage;
using dialogs::ui::TemplateDialog;

// The dialogs here are real Qt widgets, which cannot be built before the application object
// exists.
class DialogBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override { gui_testing::EnsureApplication(); }
};

struct PlacementCase {
    int templateId;
    int controlId;
    // The exact class name Qt reports. A control made as a subclass with a meta-object of its own
    // would give another name and fail.
    const char* metaClass;
    // Position and size within the parent widget: x, y, width, height.
    QRect pixels;
};

TEST_F(DialogBuilderTest, PlacesControlsAtTheirRectanglesInPixels) {
    const PlacementCase cases[] = {
        {kLibraryDialog, ids::library::kAvailableList, "QListWidget", {276, 29, 150, 393}},
        {kLibraryDialog, ids::library::kProgressBar, "QProgressBar", {363, 196, 211, 19}},
        {kLibraryDialog, ids::library::kCard, "QRadioButton", {546, 406, 37, 16}},
        {kTemplatePage, ids::templates::kSkinName, "QLineEdit", {97, 325, 148, 22}},
        {kCropPage, ids::crop::kScaleBar, "QSlider", {207, 110, 27, 193}},
        {kCropPage, ids::crop::kVertBar, "QScrollBar", {247, 16, 15, 289}},
        {kCropPage, ids::crop::kShowMask, "QCheckBox", {337, 364, 138, 22}},
        {kFinishPage, ids::finish::kCreateAnother, "QPushButton", {369, 404, 145, 22}},
    };
    for (const PlacementCase& row : cases) {
        // A new dialog for each row. It is not shown, so the rectangles must be in place as soon
        // as the constructor has run.
        TemplateDialog dialog(row.templateId);
        QWidget* control = dialog.Control(row.controlId);
        ASSERT_NE(control, nullptr) << row.templateId << "/" << row.controlId;
        EXPECT_STREQ(control->metaObject()->className(), row.metaClass) << row.controlId;
        EXPECT_EQ(control->geometry(), row.pixels) << row.templateId << "/" << row.controlId;
    }
}

TEST_F(DialogBuilderTest, WindowHasTitleAndFixedSizeOfItsTemplate) {
    TemplateDialog library(kLibraryDialog);
    EXPECT_EQ(library.windowTitle(), QStringLiteral("Paltrune 2.00"));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(library.minimumSize(), QSize(660, 479));
    EXPECT_EQ(library.maximumSize(), QSize(660, 479));
    EXPECT_TRUE(library.windowFlags() & Qt::WindowMinimizeButtonHint);
    TemplateDialog intro(kIntroPage);
    EXPECT_EQ(intro.windowTitle(), QStringLiteral("Morlith 1.0"));
    EXPECT_EQ(intro.maximumSize(), QSize(525, 438));
}

TEST_F(DialogBuilderTest, HiddenAtStartOnlyWhereTheTemplateSaysSo) {
    TemplateDialog library(kLibraryDialog);
    // isVisible() is false for children of a window that has not been shown, so without show() the
    // checks for hidden controls would pass for the wrong reason and the others would fail.
    library.show();
    EXPECT_FALSE(library.Control(ids::library::kStatusPanel)->isVisible());
    EXPECT_FALSE(library.Control(ids::library::kProgressBar)->isVisible());
    EXPECT_TRUE(library.Control(ids::library::kDescription)->isVisible());
    TemplateDialog blend(kBlendPage);
    blend.show();
    EXPECT_TRUE(blend.Control(ids::blend::kMixingNotice)->isVisible());
    EXPECT_TRUE(blend.Control(ids::blend::kProgressBar)->isVisible());
    // The blanks in front are part of the template's text and must come through untrimmed.
    EXPECT_EQ(blend.ControlAs<QLabel>(ids::blend::kMixingNotice)->text(),
              QStringLiteral("   Mixing skin data..."));
}

TEST_F(DialogBuilderTest, ProgressBarLiesAbovePanelAndPanelAboveTexts) {
    TemplateDialog blend(kBlendPage);
    blend.show();
    // The middle of the progress bar is inside the panel; the bar must be what is hit there.
    const QPoint barCentre = blend.Control(ids::blend::kProgressBar)->geometry().center();
    // childAt gives the topmost visible child at a point, so it tells the stacking order where
    // controls overlap. Were the panel above the bar, it would be returned here instead.
    EXPECT_EQ(blend.childAt(barCentre), blend.Control(ids::blend::kProgressBar));
    // A point of the panel above the bar that also lies over the font-colour text.
    EXPECT_EQ(blend.childAt(QPoint(130, 150)), blend.Control(ids::blend::kMixingNotice));
}

TEST_F(DialogBuilderTest, DefaultButtonOnlyWhereTheTemplateSaysSo) {
    TemplateDialog intro(kIntroPage);
    // isDefault() tells which button Enter presses while the focus is on a control that is not a
    // push button.
    EXPECT_TRUE(intro.ControlAs<QPushButton>(ids::intro::kContinue)->isDefault());
    EXPECT_FALSE(intro.ControlAs<QPushButton>(ids::intro::kExit)->isDefault());
    TemplateDialog library(kLibraryDialog);
    // With none of these buttons the default one, Enter in a list of the library window ends it
    // with OK, as the test of Enter and Escape expects.
    for (int id :
         {ids::library::kRemove, ids::library::kDelete, ids::library::kTransfer,
          ids::library::kUpdateArchive, ids::library::kUpdateDevice, ids::library::kCreateSkin})
        EXPECT_FALSE(library.ControlAs<QPushButton>(id)->isDefault()) << id;
}

TEST_F(DialogBuilderTest, RadioButtonsOfOneGroupExcludeEachOther) {
    TemplateDialog library(kLibraryDialog);
    auto* cf = library.ControlAs<QRadioButton>(ids::library::kCard);
    auto* nand = library.ControlAs<QRadioButton>(ids::library::kNand);
    cf->setChecked(true);
    // Checking the second button must clear the first without a click, so the group works for
    // changes made by code too; the clicks that follow cover the user's way.
    nand->setChecked(true);
    EXPECT_FALSE(cf->isChecked());
    cf->click();
    EXPECT_TRUE(cf->isChecked());
    EXPECT_FALSE(nand->isChecked());
    // One tab stop for the group, at its checked button.
    EXPECT_EQ(cf->focusPolicy(), Qt::StrongFocus);
    // StrongFocus takes the focus by Tab or click, ClickFocus by click alone. The unchecked button
    // thus drops out of the tab order but can still be clicked, and the two policies change places
    // when the other button is checked.
    EXPECT_EQ(nand->focusPolicy(), Qt::ClickFocus);
    nand->click();
    EXPECT_EQ(cf->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(nand->focusPolicy(), Qt::StrongFocus);
}

// The arrow keys move through a radio group and check the button they reach, as the platform's
// automatic radio buttons do; Tab then leaves the group.
TEST_F(DialogBuilderTest, ArrowKeysMoveWithinARadioGroupAndCheckTheButton) {
    TemplateDialog blend(kBlendPage);
    blend.show();
    auto* sixteen = blend.ControlAs<QRadioButton>(ids::blend::kSixteenBits);
    auto* twentyFour = blend.ControlAs<QRadioButton>(ids::blend::kTwentyFourBits);
    sixteen->setChecked(true);
    blend.activateWindow();
    // Keyboard focus counts only in the active window, and activation may take a while, so the
    // test waits for it before it sends keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&blend));
    sixteen->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sixteen, Qt::Key_Down);
    EXPECT_TRUE(twentyFour->isChecked());
    EXPECT_EQ(blend.focusWidget(), twentyFour);
    QTest::keyClick(twentyFour, Qt::Key_Up);
    EXPECT_TRUE(sixteen->isChecked());
    EXPECT_EQ(blend.focusWidget(), sixteen);
    QTest::keyClick(sixteen, Qt::Key_Tab);
    // Tab goes to the next control after the group and not to the other radio button, which is
    // unchecked and so no tab stop.
    EXPECT_EQ(blend.focusWidget(), blend.Control(ids::blend::kChange));
}

TEST_F(DialogBuilderTest, VerticalTrackbarHasItsMinimumAtTheTop) {
    TemplateDialog crop(kCropPage);
    crop.show();
    auto* slider = crop.ControlAs<QSlider>(ids::crop::kScaleBar);
    EXPECT_EQ(slider->orientation(), Qt::Vertical);
    // Starts away from the ends of the range, so that steps both ways can be seen: Down gives 51,
    // then two times Up gives 49. A plain vertical QSlider counts the other way, with Down
    // lowering the value.
    slider->setValue(50);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Down);
    EXPECT_EQ(slider->value(), 51);
    QTest::keyClick(slider, Qt::Key_Up);
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(slider->value(), 49);
    // Checked apart from the keys, because this property turns only the drawing round, putting the
    // minimum at the top; the direction of the keys is another setting.
    EXPECT_TRUE(slider->invertedAppearance());
}

TEST_F(DialogBuilderTest, SkinListShowsItsScrollBarAlwaysAndEnablesItOnlyWhenNeeded) {
    TemplateDialog library(kLibraryDialog);
    library.show();
    auto* list = library.ControlAs<QListWidget>(ids::library::kAvailableList);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_FALSE(list->verticalScrollBar()->isEnabled());
    // Sixty entries are more than the list's 393 pixels of height can show, so there is something
    // to scroll.
    for (int i = 0; i < 60; ++i)
        library.List(ids::library::kAvailableList)->AddString("skin" + std::to_string(i));
    // The list lays out new entries when its pending events are handled. Before that the scroll
    // bar's range would still be that of the empty list.
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->verticalScrollBar()->isEnabled());
}

// The Enter key with the focus on the given control ends the window with the given code.
struct EnterCase {
    const char* name;
    int templateId;
    int focusId;  // 0: the first tab stop
    int key;
    // What DoModal() returns: the code the window was ended with.
    int expected;
};

TEST_F(DialogBuilderTest, EnterAndEscapeEndTheWindowAsThePlatformDoes) {
    const EnterCase cases[] = {
        {"library: Enter in the list is OK", kLibraryDialog, ids::library::kAvailableList,
         Qt::Key_Return, kIdOk},
        {"library: Escape is Cancel", kLibraryDialog, ids::library::kAvailableList, Qt::Key_Escape,
         kIdCancel},
        {"intro: Enter goes to the default button, OK", kIntroPage, 0, Qt::Key_Return, kIdOk},
        {"intro: Enter on Exit clicks Exit", kIntroPage, ids::intro::kExit, Qt::Key_Enter,
         kIdCancel},
        {"template page: Enter in the name box clicks Continue", kTemplatePage,
         ids::templates::kSkinName, Qt::Key_Return, -3},
    };
    for (const EnterCase& row : cases) {
        TemplateDialog dialog(row.templateId);
        // The lookup gives null on a template without such a control, which is then left as it is.
        // The code -3 comes from this handler alone, so the last row passes only if Enter really
        // clicked "Continue" and did not end the window as OK.
        if (auto* button = dialog.ControlAs<QPushButton>(ids::templates::kContinue))
            QObject::connect(button, &QPushButton::clicked, &dialog,
                             [&dialog] { dialog.EndDialog(-3); });
        // DoModal() does not return until the window ends, so the key press is queued beforehand
        // and runs inside its loop.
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
    TemplateDialog intro(kIntroPage);
    QTimer::singleShot(0, &intro, [&intro] { intro.close(); });
    EXPECT_EQ(intro.DoModal(), kIdCancel);
}

TEST_F(DialogBuilderTest, FirstTabStopHasTheFocusWhenTheWindowOpens) {
    TemplateDialog library(kLibraryDialog);
    QWidget* focused = nullptr;
    QTimer::singleShot(0, &library, [&] {
        // Read while the window is open, since the focus is set on opening. The comparison waits
        // until DoModal() has returned.
        focused = library.focusWidget();
        library.EndDialog(0);
    });
    library.DoModal();
    EXPECT_EQ(focused, library.Control(ids::library::kAvailableList));
}

// Ends nothing on OK or Cancel, so a walk through the tab stops can press Enter at each one.
class EnterRecorder final : public TemplateDialog {
  public:
    explicit EnterRecorder(int templateId) : TemplateDialog(templateId) {
        for (QWidget* control : Builder().Controls())
            if (auto* button = qobject_cast<QPushButton*>(control))
                QObject::connect(button, &QPushButton::clicked, this,
                                 [this, button] { m_clicked.push_back(button); });
    }
    // The clicked buttons in order; a button is entered again for each click, so the length tells
    // whether a key press clicked something.
    std::vector<QPushButton*> m_clicked;
    int m_oks = 0;

  protected:
    // The base class is not called, so the window stays open and the press is merely counted.
    void OnOK() override { ++m_oks; }
    void OnCancel() override {}
};

// Wherever the focus is, the button drawn as the default one is the one Enter clicks: the focused
// push button takes the frame, and it goes back to the template's default button (or to none)
// when the focus leaves the push buttons.
TEST_F(DialogBuilderTest, EnterClicksTheButtonDrawnAsTheDefaultOneWhereverTheFocusIs) {
    // The expected frames, one for each press of Tab beginning at firstFocus.
    struct Row {
        int templateId;
        int firstFocus;                           // the first tab stop
        std::vector<int> framedAlongTheTabStops;  // 0: no button framed
    };
    // Each list runs until Tab has come round to the first stop again, so the frame is also
    // checked on its way back, as from "Continue" to Exit on the template page. The library window
    // has no default button, so at its lists the expected id is 0.
    const Row rows[] = {
        // Exit, list, Continue, name, Exit again.
        {kTemplatePage,
         kIdCancel,
         {kIdCancel, ids::templates::kContinue, ids::templates::kContinue,
          ids::templates::kContinue, kIdCancel}},
        // Every tab stop a push button.
        {kPicturePage,
         kIdCancel,
         {kIdCancel, ids::picture::kBack, ids::picture::kContinue, ids::picture::kBrowse,
          kIdCancel}},
        // ... then the two scroll bars, the trackbar and the check box.
        {kCropPage,
         kIdCancel,
         {kIdCancel, ids::crop::kBack, ids::crop::kContinue, ids::crop::kContinue,
          ids::crop::kContinue, ids::crop::kContinue, ids::crop::kContinue, kIdCancel}},
        {kIntroPage, kIdOk, {kIdOk, kIdCancel, kIdOk}},
        {kLibraryDialog,
         ids::library::kAvailableList,
         {0, 0, ids::library::kTransfer, ids::library::kRemove, ids::library::kDelete,
          ids::library::kUpdateArchive, ids::library::kUpdateDevice, 0, ids::library::kCreateSkin,
          0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.templateId);
        EnterRecorder dialog(row.templateId);
        std::vector<int> framed, clicked;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // The walk below starts from wherever the focus is, so a wrong first stop would shift
            // every later entry.
            EXPECT_EQ(dialog.focusWidget(), dialog.Control(row.firstFocus));
            for (std::size_t step = 0; step < row.framedAlongTheTabStops.size(); ++step) {
                QWidget* focused = dialog.focusWidget();
                int framedId = 0;
                for (QWidget* control : dialog.Builder().Controls()) {
                    auto* button = qobject_cast<QPushButton*>(control);
                    if (button != nullptr && button->isDefault()) {
                        // framedId is still 0 when the first framed button is found; a second one
                        // fails here.
                        EXPECT_EQ(framedId, 0) << "one framed button at most";
                        // Controls() and the template's controls run in the same order, so the
                        // position of a widget in the one gives its id in the other.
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
                // Both counts are taken before Enter is pressed. What changes afterwards tells
                // whether the key clicked a button, went to OnOK or did neither.
                const std::size_t before = dialog.m_clicked.size();
                const int oksBefore = dialog.m_oks;
                QTest::keyClick(focused, Qt::Key_Return);
                if (dialog.m_clicked.size() == before + 1) {
                    QPushButton* button = dialog.m_clicked.back();
                    // The framed button's id when that is the one clicked, -1 for a different
                    // button. Without a click, 0 stands for a single OK and -2 for anything else.
                    // Since 0 also means that no button is framed, the two lists agree exactly
                    // when Enter did what the frame showed.
                    clicked.push_back(button == dialog.Control(framedId) ? framedId : -1);
                } else {
                    clicked.push_back(dialog.m_oks == oksBefore + 1 ? 0 : -2);
                }
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            }
            // OK and Cancel do not close this window, so the walk has to end it, or DoModal()
            // would not return.
            dialog.EndDialog(0);
        });
        dialog.DoModal();
        EXPECT_EQ(framed, row.framedAlongTheTabStops);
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
    for (const Row& row : {Row{kLibraryDialog, ids::library::kAvailableList},
                           Row{kLibraryDialog, ids::library::kDeviceList},
                           Row{kTemplatePage, ids::templates::kTemplateList}}) {
        SCOPED_TRACE(std::to_string(row.templateId) + "/" + std::to_string(row.listId));
        TemplateDialog dialog(row.templateId);
        dialog.show();
        auto* list = dialog.ControlAs<QListWidget>(row.listId);
        ASSERT_NE(list, nullptr);
        dialog.List(row.listId)->AddString("moon");
        dialog.List(row.listId)->AddString("sky");
        // Set up after the entries are added, so it counts changes made by the clicks alone.
        QSignalSpy changes(list, &QListWidget::itemSelectionChanged);
        QWidget* viewport = list->viewport();
        const auto entry = [list](int i) { return list->visualItemRect(list->item(i)).center(); };
        // Four pixels above the lower edge, where two entries do not reach. The check below makes
        // sure of it, as a click on an entry would test something else.
        const QPoint blank(viewport->width() / 2, viewport->height() - 4);
        ASSERT_EQ(list->itemAt(blank), nullptr);

        // The clicks should give 1, 0, 0 and 1 changes: choosing sky, the blank area, Ctrl on sky,
        // then Ctrl on moon, which moves the selection instead of adding to it. Hence a count of 1
        // here and 2 at the end.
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
        EXPECT_EQ(changes.count(), 2);
    }
}

}  // namespace

// A window too large for the screen's free area keeps every control in reach: cut down where only
// blank margin goes, scrolled where controls would go. The library window (660 × 479, its
// controls taking 653 × 453) and a page (525 × 438) at twice the scale on a 1920 × 1080 screen:
// 960 × 540 less a 24-pixel panel and a 40-pixel frame and title.
TEST_F(DialogBuilderTest, AWindowTooLargeForTheScreenShrinksOrScrolls) {
    struct Row {
        const char* name;
        // The whole client area, the part of it that controls take up, and the room the screen
        // leaves. Cutting between client and used costs blank margin; below used, controls would
        // be lost and scrolling must begin.
        QSize client, used, room;
        QSize size;
        bool across, down;
    };
    // The width of a scroll bar. A bar takes its room from the other direction, so a window
    // scrolled one way grows by 16 the other way: 660 + 16 = 676 wide, or 300 + 16 = 316 high.
    constexpr int kBar = 16;
    // In the row with 665 x 400 of room, 400 is less than 453, so a bar for scrolling down is
    // needed. It leaves 665 - 16 = 649 of the width, less than the 653 the controls take, so the
    // window must scroll across as well, although 665 alone would have been enough.
    const Row rows[] = {
        {"fits whole", {660, 479}, {653, 453}, {952, 476 + 10}, {660, 479}, false, false},
        {"library at twice the scale: the blank bottom goes",
         {660, 479},
         {653, 453},
         {952, 476},
         {660, 476},
         false,
         false},
        {"a page at twice the scale fits",
         {525, 438},
         {515, 430},
         {952, 476},
         {525, 438},
         false,
         false},
        {"controls cut: scrolled down, wider by the bar",
         {660, 479},
         {653, 453},
         {952, 400},
         {676, 400},
         false,
         true},
        {"cut both ways", {660, 479}, {653, 453}, {600, 400}, {600, 400}, true, true},
        {"the bar's room makes it scroll across too",
         {660, 479},
         {653, 453},
         {665, 400},
         {665, 400},
         true,
         true},
        {"narrow: scrolled across, taller by the bar",
         {660, 300},
         {653, 290},
         {500, 600},
         {500, 316},
         true,
         false},
    };
    for (const Row& row : rows) {
        const TemplateDialog::Fit fit =
            TemplateDialog::FitClient(row.client, row.used, row.room, kBar);
        EXPECT_EQ(fit.size, row.size) << row.name;
        EXPECT_EQ(fit.scrollAcross, row.across) << row.name;
        EXPECT_EQ(fit.scrollDown, row.down) << row.name;
        // However the bars are added, the result must stay within the room: at 665 wide the window
        // does not grow to 676.
        EXPECT_LE(fit.size.width(), row.room.width()) << row.name;
        EXPECT_LE(fit.size.height(), row.room.height()) << row.name;
    }
}

// Each window as built fits the offscreen screen whole: its client area, no scroll bar.
TEST_F(DialogBuilderTest, EveryWindowShowsItsClientAreaWhole) {
    for (const dialogs::DialogTemplate* dialog : dialogs::AllDialogTemplates()) {
        TemplateDialog window(dialog->id);
        // A window that had been cut down or given scroll bars would differ in size from its
        // client area.
        EXPECT_EQ(window.size(), window.Client()->size()) << dialog->id;
        EXPECT_EQ(window.Client()->size(), dialogs::ui::DialogBuilder::PixelSize(*dialog));
    }
}

// The focused list box shows where the keyboard is: a frame on its current entry, or along its
// inside while it is empty, whatever the style draws.
TEST_F(DialogBuilderTest, AFocusedListShowsItsFocus) {
    TemplateDialog library(kLibraryDialog);
    library.show();
    library.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&library));
    auto* list = library.ControlAs<QListWidget>(ids::library::kAvailableList);
    // The empty list comes first, because the entry added in the second round stays.
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty);
        if (!empty) {
            list->addItem(QStringLiteral("Moon"));
            // The frame is drawn on the current entry, so there has to be one.
            list->setCurrentRow(0);
        }
        // Moves the focus to a button, so that the two pictures of the list differ by its focus
        // and nothing else.
        library.Control(ids::library::kTransfer)->setFocus();
        const QImage unfocused = list->grab().toImage();
        list->setFocus();
        const QImage focused = list->grab().toImage();
        EXPECT_NE(focused, unfocused);
        // The frame lies on the entry (or the empty list's inside), not only on the list's edge.
        const QRect inside =
            empty ? list->viewport()->geometry().adjusted(1, 1, -1, -1)
                  : list->visualItemRect(list->item(0)).translated(list->viewport()->pos());
        // Grabbed pictures use the list's own coordinates, while item rectangles use the
        // viewport's; hence the shift by the viewport's position. For the empty list the outermost
        // pixel of the viewport is left out, so a frame there would not be enough.
        EXPECT_NE(focused.copy(inside), unfocused.copy(inside));
    }
}
