#include "GuiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "gui/framework/TemplateDialog.h"

namespace gui_testing {

void EnsureApplication() {
    // What the windows remember goes to a folder of this test program alone, never the user's.
    static const QTemporaryDir settings;
    static const bool pointed = [] {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        return true;
    }();
    (void)pointed;
    // Each test starts as a first run: nothing remembered from one before it.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Paltrune"),
              QStringLiteral("paltrune"))
        .clear();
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

int DistinctColours(const QImage& image, const QRect& area) {
    QSet<QRgb> colours;
    const QRect inside = area.intersected(image.rect());
    // bottom() and right() are inclusive; an area outside the image gives an empty rectangle, no
    // passes and the result 0.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFFu);
    // Alpha was masked off, so 0xFF102030 and 0x80102030 count once.
    return static_cast<int>(colours.size());
}

QString SaveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(PALTRUNE_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget.grab().save(path);
    return path;
}

void OpenWithoutLoop(dialogs::ui::TemplateDialog& window) {
    // Queued first, because DoModal returns only after EndDialog.
    QTimer::singleShot(0, &window, [&window] { window.EndDialog(0); });
    window.DoModal();
    window.show();
}

QStringList ListEntries(const dialogs::ui::TemplateDialog& window, int listId) {
    QStringList entries;
    auto* list = window.ControlAs<QListWidget>(listId);
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

std::vector<QWidget*> TabOrder(QWidget& window, int presses) {
    // The starting control comes first, so the result has presses + 1 entries.
    std::vector<QWidget*> order{window.focusWidget()};
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        order.push_back(window.focusWidget());
    }
    return order;
}

}  // namespace gui_testing

// Read by the leak checker of sanitizer builds: fontconfig keeps its configuration caches until
// the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
