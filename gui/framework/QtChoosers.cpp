#include "gui/framework/QtChoosers.h"

#include <QColor>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace platform::ui {

QString ToQtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        if (name.isEmpty())
            break;  // the double bar that ends the list
        if (name.endsWith(QLatin1Char(')'))) {
            const qsizetype open = name.lastIndexOf(QLatin1Char('('));
            if (open >= 0)
                name = name.left(open).trimmed();
        }
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        entries.append(name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

std::optional<std::string> QtChoosers::ChooseOpenFile(const std::string& filter) {
    const QString start = m_strLastChosen.empty()
                              ? QString()
                              : QFileInfo(QString::fromStdString(m_strLastChosen)).absolutePath();
    const QString chosen =
        QFileDialog::getOpenFileName(m_pOwner, QStringLiteral("Open"), start, ToQtFilter(filter));
    if (chosen.isEmpty())
        return std::nullopt;
    m_strLastChosen = chosen.toStdString();
    return m_strLastChosen;
}

std::optional<Color> QtChoosers::ChooseColor(Color initial) {
    const QColor chosen = QColorDialog::getColor(
        QColor(static_cast<int>(RedOf(initial)), static_cast<int>(GreenOf(initial)),
               static_cast<int>(BlueOf(initial))),
        m_pOwner);
    if (!chosen.isValid())
        return std::nullopt;
    return Rgb(static_cast<unsigned>(chosen.red()), static_cast<unsigned>(chosen.green()),
               static_cast<unsigned>(chosen.blue()));
}

}  // namespace platform::ui
