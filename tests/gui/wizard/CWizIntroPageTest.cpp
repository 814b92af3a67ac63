// The intro page ends with StepNext to go on and StepQuit to leave, and opens a fresh window at
// every showing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "GuiTestSupport.h"
#include "gui/wizard/CWizIntroPage.h"
#include "wizard/StepCodes.h"

namespace {

// The ways a user can leave the page. The first two go on with StepNext, the other three leave
// with StepQuit.
enum class Ending { ContinueButton, EnterKey, ExitButton, EscapeKey, CloseBox };

struct IntroCase {
    const char* name;
    Ending ending;
    std::int16_t expected;
};

// Ends the page that is up the given way; records its title and whether it showed its pictures.
void EndPage(Ending ending, QString& title, int& pictures) {
    // DoModal creates the window itself and the test holds no pointer to it, so it is looked up as
    // the active modal widget.
    auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(page, nullptr);
    title = page->windowTitle();
    pictures = 0;
    // A label that only holds text has a null pixmap, so just the labels with a picture in them
    // count.
    for (QLabel* label : page->findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            ++pictures;
    // Buttons are found by their exact text, so a changed caption makes the search come back with
    // null.
    const auto button = [page](const QString& text) {
        for (QPushButton* candidate : page->findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        // The cast gives both returns the type QPushButton*, which a lambda with a deduced return
        // type needs.
        return static_cast<QPushButton*>(nullptr);
    };
    switch (ending) {
        case Ending::ContinueButton:
            button(QStringLiteral("Continue"))->click();
            break;
        case Ending::EnterKey:
            // The key goes to the dialog itself, not to a button, so it tests the dialog's own
            // handling of Enter.
            QTest::keyClick(page, Qt::Key_Return);
            break;
        case Ending::ExitButton:
            button(QStringLiteral("Exit"))->click();
            break;
        case Ending::EscapeKey:
            QTest::keyClick(page, Qt::Key_Escape);
            break;
        case Ending::CloseBox:
            page->close();
            break;
    }
}

TEST(CWizIntroPageTest, EndsWithTheStepCodeOfEachWayOut) {
    gui_testing::EnsureApplication();
    const IntroCase cases[] = {
        {"Continue", Ending::ContinueButton, wizard::StepNext},
        {"Enter", Ending::EnterKey, wizard::StepNext},
        {"Exit", Ending::ExitButton, wizard::StepQuit},
        {"Escape", Ending::EscapeKey, wizard::StepQuit},
        {"close box", Ending::CloseBox, wizard::StepQuit},
    };
    // Never shown; it serves as parent, so that a window left behind by a showing can be found
    // among its children.
    QWidget owner;
    // One page object serves all five showings, so DoModal has to work again after each kind of
    // ending.
    wizard::ui::CWizIntroPage page(&owner);
    for (const IntroCase& row : cases) {
        QString title;
        // EndPage sets this to 0 before it counts, so a -1 in a failure means that it never got
        // that far.
        int pictures = -1;
        // Queued before DoModal because that call blocks; the timer fires once the modal event
        // loop runs. The references stay valid, as the locals live until the end of the loop body.
        QTimer::singleShot(0, [&] { EndPage(row.ending, title, pictures); });
        EXPECT_EQ(page.DoModal(), row.expected) << row.name;
        EXPECT_EQ(title, QStringLiteral("Morlith 1.0")) << row.name;
        EXPECT_EQ(pictures, 3) << row.name;
        EXPECT_TRUE(owner.findChildren<QDialog*>().isEmpty()) << "the window goes with the page";
    }
}

}  // namespace
