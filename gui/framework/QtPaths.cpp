#include "gui/framework/QtPaths.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace platform::ui {

std::string CorePath(const QString& path) {
#ifdef Q_OS_WIN
    // As Windows writes them, for the messages that name a path.
    return QDir::toNativeSeparators(path).toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString QtPath(const std::string& path) {
#ifdef Q_OS_WIN
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

}  // namespace platform::ui
