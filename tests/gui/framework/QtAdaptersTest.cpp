// The Qt stand-ins for the platform: sorted list box, message box, choosers' filter, progress bar
// and surface painting.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "GuiTestSupport.h"
#include "WizardTestSupport.h"
#include "gui/framework/DialogBuilder.h"
#include "gui/framework/QtChoosers.h"
#include "gui/framework/QtListModel.h"
#include "gui/framework/QtProgressSink.h"
#include "gui/framework/QtPrompter.h"
#include "gui/framework/SurfacePainter.h"
#include "gui/wizard/CWizPicturePage.h"
#include "library/ImportSkinZip.h"
#include "platform/ListModel.h"
#include "platform/Surface.h"

namespace {

// Fixture for the tests that create widgets. The filter test below works on strings alone and does
// without it.
class QtAdaptersTest : public ::testing::Test {
  protected:
    void SetUp() override { gui_testing::EnsureApplication(); }
};

// Runs the same operations on the Qt list and on the reference list and compares them.
void ExpectSameList(const platform::ui::QtListModel& qt, const platform::SortedStringList& ref,
                    const std::string& step) {
    // A differing count ends the comparison here, as the loop below would otherwise ask one list
    // for rows it does not have.
    ASSERT_EQ(qt.GetCount(), ref.GetCount()) << step;
    for (int i = 0; i < ref.GetCount(); ++i)
        EXPECT_EQ(qt.GetText(i), ref.GetText(i)) << step;
    EXPECT_EQ(qt.GetCurSel(), ref.GetCurSel()) << step;
}

TEST_F(QtAdaptersTest, ListModelKeepsTheCaseInsensitiveOrderAndSelectionOfASortedListBox) {
    QListWidget widget;
    platform::ui::QtListModel qt(widget);
    platform::SortedStringList ref;
    // Watches the widget from the start. Its count is read after the last step, so a signal let
    // through by any of the operations is noticed.
    QSignalSpy changes(&widget, &QListWidget::currentRowChanged);
    // Both lists are driven through the common ListModel interface and compared after each step,
    // so the step text in a failure names the operation at which they parted.
    const auto both = [&](auto operation, const std::string& step) {
        operation(static_cast<platform::ListModel&>(qt));
        operation(static_cast<platform::ListModel&>(ref));
        ExpectSameList(qt, ref, step);
    };
    // The names cover entries that differ in case alone, an empty entry and bytes that are not
    // valid UTF-8. The last must come back from the Qt list byte for byte, though the widget
    // stores its text as QString.
    for (const char* name : {"sky", "Moon", "apple", "Sky", "", "moon", "\xff\xfe raw"})
        both([name](platform::ListModel& list) { list.AddString(name); },
             std::string("add ") + name);
    // The next steps build on each other. Row 3 is selected, deleting row 1 moves the selection up
    // to row 2, and deleting row 2 then removes the selected entry itself.
    both([](platform::ListModel& list) { list.SetCurSel(3); }, "select 3");
    both([](platform::ListModel& list) { list.DeleteString(1); }, "delete before selection");
    both([](platform::ListModel& list) { list.DeleteString(2); }, "delete the selection");
    both([](platform::ListModel& list) { list.SetCurSel(0); }, "select 0");
    both([](platform::ListModel& list) { list.AddString("aardvark"); }, "add before selection");
    // Seven names less two deletions plus one addition leave six rows, so 99 lies outside. The
    // step after it selects a real row again, which gives the reset a selection to clear.
    both([](platform::ListModel& list) { list.SetCurSel(99); }, "select outside");
    both([](platform::ListModel& list) { list.SetCurSel(1); }, "select 1");
    both([](platform::ListModel& list) { list.ResetContent(); }, "reset");
    EXPECT_EQ(changes.count(), 0) << "programmatic changes must not look like the user's";
}

TEST_F(QtAdaptersTest, ListModelOrdersAsTheReferenceRows) {
    QListWidget widget;
    platform::ui::QtListModel qt(widget);
    for (const char* name : {"sky", "Moon", "apple", "Sky"})
        qt.AddString(name);
    // Comparing bytes would put Moon and Sky before apple, as capitals sort first. Ignoring case,
    // sky and Sky are equal, and here the one added first stays in front.
    const std::vector<std::string> expected = {"apple", "Moon", "sky", "Sky"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qt.GetText(i), expected[static_cast<std::size_t>(i)]);
    // Looks at the widget itself, to show that the visible rows have the same order as the model's
    // answers.
    EXPECT_EQ(widget.item(1)->text(), QStringLiteral("Moon"));
}

// The windows listen to itemSelectionChanged; a click on an entry must raise it once.
TEST_F(QtAdaptersTest, UserSelectionReportsItself) {
    QListWidget widget;
    platform::ui::QtListModel qt(widget);
    qt.AddString("moon");
    qt.AddString("sky");
    // The list needs a size and must be shown, or the item's rectangle would give no place to
    // click.
    widget.resize(120, 120);
    widget.show();
    QSignalSpy changes(&widget, &QListWidget::itemSelectionChanged);
    // The viewport receives an item view's mouse events, and visualItemRect is in viewport
    // coordinates. Item 1 is sky, the second row after sorting.
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {},
                      widget.visualItemRect(widget.item(1)).center());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(qt.GetCurSel(), 1);
}

// One row of the filter table: filter is the input with its parts divided by bars, expected is the
// string Qt's file dialog takes.
struct FilterCase {
    const char* name;
    const char* filter;
    const char* expected;
};

TEST(QtChoosersTest, FilterListBecomesQtSyntax) {
    // Labels and patterns alternate between the bars, and a double bar ends the list. "Jpg Files
    // (*.jpg)|*.jpg;*.jpeg" becomes "Jpg Files (*.jpg *.jpeg)": the bracketed part of the label
    // gives way to the real patterns, spaces replace semicolons, and entries are joined by two
    // semicolons.
    const FilterCase cases[] = {
        {"the picture chooser's list",
         "Picture Files|*.bmp;*.jpg;*.gif|Bmp Files (*.bmp)|*.bmp|Jpg Files (*.jpg)|*.jpg;*.jpeg|"
         "Gif Files (*.gif)|*.gif||",
         "Picture Files (*.bmp *.jpg *.gif);;Bmp Files (*.bmp);;Jpg Files (*.jpg *.jpeg);;"
         "Gif Files (*.gif)"},
        {"the picture chooser's list with every format first",
         "All pictures|*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.webp;*.heic;*.heif;*.avif|"
         "Picture Files|*.bmp;*.jpg;*.gif|HEIC Files (*.heic)|*.heic;*.heif||",
         "All pictures (*.bmp *.jpg *.jpeg *.jpe *.gif *.png *.webp *.heic *.heif *.avif);;"
         "Picture Files (*.bmp *.jpg *.gif);;HEIC Files (*.heic *.heif)"},
        {"one entry without the end mark", "All|*.*", "All (*.*)"},
        {"empty", "", ""},
    };
    for (const FilterCase& row : cases)
        EXPECT_EQ(platform::ui::ToQtFilter(row.filter).toStdString(), row.expected) << row.name;
}

// One run of the bar: its range is 0 to upper, StepIt is called steps times, and expected is the
// position after that.
struct StepCase {
    const char* name;
    int upper;
    int steps;
    int expected;
};

// With a maximum of 4 the positions run 1, 2, 3, 4, and the fifth step lands on 1, not on 0 and
// not held at 4.
TEST_F(QtAdaptersTest, ProgressStepsAndStartsOverPastTheMaximum) {
    const StepCase cases[] = {
        {"four steps of a 0..4 bar end full", 4, 4, 4},
        {"three steps of a 0..4 bar", 4, 3, 3},
        {"a fifth step starts over", 4, 5, 1},
        {"one step of a 0..2 bar", 2, 1, 1},
    };
    for (const StepCase& row : cases) {
        QProgressBar bar;
        platform::ui::QtProgressSink sink(bar);
        sink.SetRange(0, row.upper);
        // A new QProgressBar has no progress value yet, so the position is set before the steps
        // are counted.
        sink.SetPos(0);
        sink.SetStep(1);
        for (int i = 0; i < row.steps; ++i)
            sink.StepIt();
        EXPECT_EQ(bar.value(), row.expected) << row.name;
        EXPECT_EQ(bar.maximum(), row.upper) << row.name;
    }
}

TEST_F(QtAdaptersTest, SurfacePaintsPixelForPixelAndClipsAtItsEdges) {
    // The three channels differ, so a mix-up of red and blue would show. The odd pixel sits in the
    // last column and row of a surface that is not square, which also catches swapped axes.
    platform::Surface surface(3, 2, platform::Rgb(10, 20, 30));
    surface.SetPixel(2, 1, platform::Rgb(255, 0, 128));
    const QImage image = platform::ui::SurfaceToImage(surface);
    EXPECT_EQ(image.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(2, 1), qRgb(255, 0, 128));

    QImage target(6, 6, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    {
        // The inner block ends the painter, and with it the painting, before the target's pixels
        // are read.
        QPainter painter(&target);
        // Asks for 4 by 4 pixels from a surface of 3 by 2, placed at (2, 2). Just columns 2 to 4
        // and rows 2 to 3 of the target may change.
        platform::ui::PaintSurface(painter, 2, 2, surface, 0, 0, 4, 4);
    }
    EXPECT_EQ(target.pixel(2, 2), qRgb(10, 20, 30));
    // Target (4, 3) less the offset (2, 2) is surface pixel (2, 1), the odd one. Target (5, 3)
    // would need surface column 3, and (2, 4) would need row 2, and neither exists.
    EXPECT_EQ(target.pixel(4, 3), qRgb(255, 0, 128));
    EXPECT_EQ(target.pixel(5, 3), qRgb(1, 2, 3)) << "outside the surface stays as it was";
    EXPECT_EQ(target.pixel(2, 4), qRgb(1, 2, 3));
    // A surface without pixels turns into a null image.
    EXPECT_TRUE(platform::ui::SurfaceToImage(platform::Surface()).isNull());
}

// The face and the size the dialogs' text has.
void ExpectDialogFont(const QFont& font) {
    // QFontInfo describes the font really in use after matching, where QFont holds just the
    // request. A replaced font is therefore compared as it appears on screen.
    const QFontInfo dialogs(dialogs::ui::DialogBuilder::DialogFont());
    const QFontInfo shown(font);
    EXPECT_EQ(shown.family(), dialogs.family());
    // The fixed number also catches a change to DialogFont itself, which the comparison on the
    // next line would follow unnoticed.
    EXPECT_EQ(shown.pixelSize(), 11);
    EXPECT_EQ(shown.pixelSize(), dialogs.pixelSize());
}

// Copies of what the message box held, since the test looks at them after the box has closed. The
// owner is kept as a pointer for comparison.
struct BoxSeen {
    QString text, title;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    QWidget* owner = nullptr;
    QFont textFont;
};

// Shows the message, records the box that appears and presses the given button.
platform::MessageResult ShowAndPress(const platform::Message& message, QWidget* owner,
                                     QMessageBox::StandardButton press, BoxSeen& seen) {
    // Show does not return until the box is answered, so the visit has to be queued first. The
    // timer fires inside the box's own event loop, when the box is the active modal widget.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Qt gives the label with the message text this object name. Its font is the one the
        // reader sees, so it is taken from there and not from the box.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // The values follow the order of BoxSeen's fields and must be moved along with them.
        seen = {
            box->text(),         box->windowTitle(),     box->standardButton(box->defaultButton()),
            box->icon(),         box->standardButtons(), box->textFormat(),
            box->parentWidget(), label->font()};
        // Clicking closes the box, so this comes after everything has been recorded.
        box->button(press)->click();
    });
    return platform::ui::QtPrompter(owner).Show(message);
}

TEST_F(QtAdaptersTest, PrompterShowsTheExactBoxAndReturnsTheAnswer) {
    QWidget owner;
    BoxSeen seen;
    const platform::Message question{"Line one.\n\nDo you wish to continue?", "Delete Skin",
                                     platform::MessageButtons::YesNo, platform::MessageIcon::None};
    EXPECT_EQ(ShowAndPress(question, &owner, QMessageBox::No, seen), platform::MessageResult::No);
    EXPECT_EQ(seen.text, QStringLiteral("Line one.\n\nDo you wish to continue?"));
    EXPECT_EQ(seen.title, QStringLiteral("Delete Skin"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    // Plain text keeps Qt from reading markup in a message, such as the tags in the warning
    // further down.
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.owner, &owner);
    ExpectDialogFont(seen.textFont);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
    EXPECT_EQ(ShowAndPress(question, &owner, QMessageBox::Yes, seen), platform::MessageResult::Yes);
    // A copy, so that the question itself keeps Yes as its default button.
    platform::Message certainToFail = question;
    certainToFail.defaultNo = true;
    EXPECT_EQ(ShowAndPress(certainToFail, &owner, QMessageBox::No, seen),
              platform::MessageResult::No);
    EXPECT_EQ(seen.defaultButton, QMessageBox::No) << "Enter answers No";

    // Replace, Import as… and Cancel, Cancel the default: each button gives its answer.
    const platform::Message three = library::ExistingSkinImportQuestion("sky");
    // These buttons are found by caption and answer with the same results as other boxes: Replace
    // gives Yes, Cancel gives No, and Import as… has Rename for itself.
    const std::pair<QString, platform::MessageResult> presses[] = {
        {QStringLiteral("Replace"), platform::MessageResult::Yes},
        {QStringLiteral("Import as…"), platform::MessageResult::Rename},
        {QStringLiteral("Cancel"), platform::MessageResult::No},
    };
    for (const auto& [caption, answer] : presses) {
        QStringList captions;
        QString defaultCaption;
        // A structured binding can not be captured directly in C++17, so the caption gets a copy
        // of its own. The lists are captured by reference and outlive the timer, as Show returns
        // after the click.
        QTimer::singleShot(0, [&, caption = caption] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QAbstractButton* pick = nullptr;
            // Goes through all the buttons even after the match, because the count of captions is
            // checked below.
            for (QAbstractButton* button : box->buttons()) {
                captions << button->text();
                if (button->text() == caption)
                    pick = button;
            }
            defaultCaption = box->defaultButton()->text();
            ASSERT_NE(pick, nullptr);
            pick->click();
        });
        EXPECT_EQ(platform::ui::QtPrompter(&owner).Show(three), answer) << caption.toStdString();
        EXPECT_EQ(captions.size(), 3);
        EXPECT_EQ(defaultCaption, QStringLiteral("Cancel"));
    }

    // The empty title tests the fallback to the application's name, and the tags test that the
    // text is passed on unchanged.
    const platform::Message warning{"<b>Can not</b> establish", "", platform::MessageButtons::Ok,
                                    platform::MessageIcon::Exclamation};
    EXPECT_EQ(ShowAndPress(warning, &owner, QMessageBox::Ok, seen), platform::MessageResult::Ok);
    EXPECT_EQ(seen.title, QStringLiteral("paltrune")) << "no caption: the application's name";
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.text, QStringLiteral("<b>Can not</b> establish"));
}

// A home of its own for the file chooser's start folder, put back afterwards.
class ScopedHome {
  public:
    // The old values are saved while the members are set up, before the body overwrites the
    // variables.
    explicit ScopedHome(const QString& home)
        : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", home.toUtf8());
        // On Linux Qt looks in the configuration folder for the user's own choice of Pictures
        // folder, so moving HOME alone could still lead to the real one.
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    }
    // Runs on an early return from a failed ASSERT too, so later tests find the earlier values.
    ~ScopedHome() {
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_config);
    }

  private:
    QByteArray m_home, m_config;
};

// What the chooser showed while open. The flag starts as false, so a visit that breaks off early
// does not count as a success.
struct ChooserSeen {
    QString folder;
    QFont font;
    bool everyColumnShown = false;
};

// Opens the file chooser, records where it starts and how it shows, and cancels it.
ChooserSeen OpenAndCancel(platform::ui::QtChoosers& choosers) {
    ChooserSeen seen;
    // Queued ahead of ChooseOpenFile, which blocks until the dialog is closed, and run by the
    // dialog's event loop.
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen.folder = dialog->directory().absolutePath();
        seen.font = dialog->font();
        auto* details = dialog->findChild<QTreeView*>();
        ASSERT_NE(details, nullptr);
        ASSERT_TRUE(details->isVisible()) << "the detail view";
        // The folder's entries arrive from a thread; the columns fit what they show.
        const QModelIndex root = details->rootIndex();
        // An empty folder has no row to wait for. The first home folder in the test below is such
        // a case.
        if (!QDir(seen.folder).isEmpty()) {
            gui_testing::WaitFor([&] { return details->model()->rowCount(root) > 0; });
            QTest::qWait(50);
            gui_testing::SaveScreenshot(*dialog, QStringLiteral("file_chooser"));
        }
        const QHeaderView* header = details->header();
        // Name, size, type and date make four columns, and fewer already count as a failure.
        seen.everyColumnShown = header->count() >= 4;
        // Starts at 1, so the name column is not measured. A long file name may be shortened
        // there, but the columns after it must still be whole.
        for (int column = 1; column < header->count(); ++column) {
            const int title = header->fontMetrics().horizontalAdvance(
                details->model()->headerData(column, Qt::Horizontal).toString());
            int needed = title;
            // The widest of the title and the cells sets the width the column needs.
            for (int row = 0; row < details->model()->rowCount(root); ++row)
                needed = std::max(
                    needed, details->fontMetrics().horizontalAdvance(
                                details->model()->index(row, column, root).data().toString()));
            // A column fails when it is hidden, narrower than its text, or reaches past the
            // visible area. One that starts at 300 and is 80 wide needs a viewport of at least
            // 380.
            if (header->isSectionHidden(column) || header->sectionSize(column) < needed ||
                header->sectionViewportPosition(column) + header->sectionSize(column) >
                    details->viewport()->width())
                seen.everyColumnShown = false;
        }
        // Cancelling is what makes ChooseOpenFile return nullopt below.
        dialog->reject();
    });
    EXPECT_EQ(choosers.ChooseOpenFile("Picture Files|*.bmp;*.jpg;*.gif||"), std::nullopt);
    return seen;
}

TEST_F(QtAdaptersTest, FileChooserFiltersIgnoreLetterCase) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList pictures = {QStringLiteral("PHOTO.JPEG"), QStringLiteral("Shot.Png"),
                                  QStringLiteral("phone.HEIC"), QStringLiteral("web.webp")};
    // The text file is the counterexample: it lies in the same folder but must not be listed. The
    // files stay empty, as the filter goes by name.
    for (const QString& name : pictures + QStringList{QStringLiteral("notes.TXT")}) {
        QFile file(folder.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The second argument is a file path whose folder the chooser opens in. The file x itself is
    // never created.
    platform::ui::QtChoosers choosers(nullptr,
                                      (folder.path() + QStringLiteral("/x")).toStdString());
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* details = dialog->findChild<QTreeView*>();
        ASSERT_NE(details, nullptr);
        const QModelIndex root = details->rootIndex();
        gui_testing::WaitFor([&] { return details->model()->rowCount(root) >= 4; });
        QTest::qWait(50);
        for (int row = 0; row < details->model()->rowCount(root); ++row)
            shown << details->model()->index(row, 0, root).data().toString();
        gui_testing::SaveScreenshot(*dialog, QStringLiteral("picture_chooser"));
        dialog->reject();
    });
    EXPECT_EQ(choosers.ChooseOpenFile(wizard::ui::CWizPicturePage::kPictureFilter), std::nullopt);
    // Both lists are sorted because the test is about which names appear, not about the view's
    // order.
    shown.sort();
    QStringList expected = pictures;
    expected.sort();
    EXPECT_EQ(shown, expected);
}

TEST_F(QtAdaptersTest, FileChooserStartsInThePicturesFolderThenHomeThenTheLastChosenFolder) {
#ifdef _WIN32
    // Leaves the test at once, so nothing below runs on Windows.
    GTEST_SKIP() << "Windows names the Pictures folder itself, whatever HOME says";
#endif
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The temporary folder may be reached through a symbolic link. Resolving it first lets the
    // paths be compared as plain strings.
    const QString root = QDir(home.path()).canonicalPath();
    ScopedHome scoped(root);
    {
        platform::ui::QtChoosers choosers(nullptr);
        EXPECT_EQ(OpenAndCancel(choosers).folder, root) << "no Pictures folder: home";
    }
    // Creates Pictures and trips in one call. The folder is made after the first check, which
    // needs a home without it.
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("Pictures/trips")));
    // The long name pushes against the other columns, which must stay readable beside it.
    QFile picture(root + QStringLiteral("/Pictures/a long name for a picture of the lake.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("x");
    picture.close();
    {
        platform::ui::QtChoosers choosers(nullptr);
        const ChooserSeen seen = OpenAndCancel(choosers);
        EXPECT_EQ(seen.folder, root + QStringLiteral("/Pictures"));
        ExpectDialogFont(seen.font);
        EXPECT_TRUE(seen.everyColumnShown) << "name, size, type and date all readable";
    }
    {
        // The file a.jpg does not exist. Its folder is enough to start in, and it wins over
        // Pictures.
        platform::ui::QtChoosers choosers(
            nullptr, (root + QStringLiteral("/Pictures/trips/a.jpg")).toStdString());
        EXPECT_EQ(OpenAndCancel(choosers).folder, root + QStringLiteral("/Pictures/trips"));
    }
}

TEST_F(QtAdaptersTest, ColourChooserOpensOnTheGivenColourInTheDialogsFont) {
    QColor shown;
    QFont font;
    // Reads the starting colour before setting another, then accepts, so one visit checks both the
    // colour passed in and the colour handed back.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->currentColor();
        font = dialog->font();
        dialog->setCurrentColor(QColor(1, 2, 3));
        dialog->accept();
    });
    platform::ui::QtChoosers choosers(nullptr);
    // The result must be the colour set in the dialog, not the one it opened with. The channels
    // differ in both colours, so swapped ones would be noticed.
    EXPECT_EQ(choosers.ChooseColor(platform::Rgb(250, 240, 200)), platform::Rgb(1, 2, 3));
    EXPECT_EQ(shown, QColor(250, 240, 200));
    ExpectDialogFont(font);
}

}  // namespace
