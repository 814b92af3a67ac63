#include "GuiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace gui_testing {

void EnsureApplication() {
    if (QApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "paltrune";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the test devices Qt creates must not outlive their application at exit.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    QApplication::setApplicationName(QStringLiteral("paltrune"));
}

QString SaveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(PALTRUNE_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget.grab().save(path);
    return path;
}

}  // namespace gui_testing

// Read by the leak checker of sanitizer builds: fontconfig keeps its configuration caches until
// the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
