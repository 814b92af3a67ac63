#include "gui/framework/RememberedPlaces.h"

#include <QFileInfo>
#include <QSettings>

namespace platform::ui {
namespace {

// An INI file in the user's configuration folder on every system, never the registry.
QSettings Store() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Paltrune"),
                     QStringLiteral("paltrune"));
}

QString KeyOf(RememberedPlace place) {
    switch (place) {
        case RememberedPlace::PictureFolder:
            return QStringLiteral("wizard/pictureFolder");
        case RememberedPlace::Template:
            return QStringLiteral("wizard/template");
        case RememberedPlace::ShareFolder:
            return QStringLiteral("library/shareFolder");
    }
    return {};
}

bool IsFolder(RememberedPlace place) {
    return place != RememberedPlace::Template;
}

}  // namespace

QString Remembered(RememberedPlace place) {
    const QSettings store = Store();
    if (store.status() != QSettings::NoError)
        return {};
    const QVariant value = store.value(KeyOf(place));
    if (!value.canConvert<QString>())
        return {};
    const QString text = value.toString();
    if (IsFolder(place) && (text.isEmpty() || !QFileInfo(text).isDir()))
        return {};
    return text;
}

void Remember(RememberedPlace place, const QString& value) {
    QSettings store = Store();
    store.setValue(KeyOf(place), value);
    // A settings file that cannot be written costs only the memory of it.
    store.sync();
}

void RememberFolderOf(RememberedPlace place, const QString& file) {
    if (!file.isEmpty())
        Remember(place, QFileInfo(file).absolutePath());
}

}  // namespace platform::ui
