#pragma once
// Helpers shared by the GUI tests: the one QApplication of the test process and screenshots.
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace dialogs::ui {
class TemplateDialog;
}

namespace gui_testing {

// Creates the application on first use (named "paltrune", as the executable is).
void EnsureApplication();

// How many different colours the image holds inside area.
int DistinctColours(const QImage& image, const QRect& area);

// Renders the widget and saves it as NAME.png in the screenshot folder; the saved path.
QString SaveScreenshot(QWidget& widget, const QString& name);

// Opens the window as DoModal does (OnInitDialog, the focus on the first tab stop) and shows it,
// without staying in its loop.
void OpenWithoutLoop(dialogs::ui::TemplateDialog& window);

// The texts of the entries of the window's list box, in list order.
QStringList ListEntries(const dialogs::ui::TemplateDialog& window, int listId);

// The window's focused control, then the focused one after each of `presses` Tab keys.
std::vector<QWidget*> TabOrder(QWidget& window, int presses);

}  // namespace gui_testing
