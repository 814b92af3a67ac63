#pragma once
// Helpers shared by the GUI tests: the one QApplication of the test process and screenshots.
#include <QImage>
#include <QString>

class QWidget;

namespace gui_testing {

// Creates the application on first use (named "paltrune", as the executable is).
void EnsureApplication();

// Renders the widget and saves it as NAME.png in the screenshot folder; the saved path.
QString SaveScreenshot(QWidget& widget, const QString& name);

}  // namespace gui_testing
