/*
 * Converts paths in both directions with an encoding picked at compile time; both functions must
 * use the same one, or a path would not survive the round trip.
 */
#include "gui/framework/QtPaths.h"

#include <QFile>
#include <QString>

namespace platform::ui {

std::string CorePath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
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
