/*
 * Asks the user for a file or a colour in a modal Qt dialog and returns the answer in the core's
 * own types, or an empty optional when the dialog is cancelled. For a file, the filter text and
 * the start folder are worked out before the dialog runs. An accepted file is remembered, so the
 * next open chooser starts in its folder; the colour chooser keeps nothing between calls.
 */
#include "gui/framework/QtChoosers.h"

#include <QColor>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QStringList>
#include <QTreeView>

#include "gui/framework/DialogBuilder.h"
#include "gui/framework/QtPaths.h"

namespace platform::ui {

QString ToQtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    // Parts go in pairs of name and patterns. "Maps (*.a)|*.a;*.b||" splits into four: the first
    // pair gives "Maps (*.a *.b)" and the empty third part ends the loop. A last name without
    // patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        if (name.isEmpty())
            break;  // the double bar that ends the list
        if (name.endsWith(QLatin1Char(')'))) {
            // The last opening parenthesis is taken, so "Maps (old) (*.a)" keeps its "(old)".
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

namespace {

QString StartFolder(const std::string& lastChosen) {
    if (!lastChosen.empty())
        return QFileInfo(QtPath(lastChosen)).absolutePath();
    // Before any picture is chosen: where the user keeps pictures, not the program's own folders.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The platform may name a folder that does not exist, hence the check before the home folder
    // is used.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

// The file list shows every column, the name taking what is left.
void ShowEveryColumn(QFileDialog& dialog) {
    auto* details = dialog.findChild<QTreeView*>();
    if (details == nullptr)
        return;
    QHeaderView* header = details->header();
    // The last column would otherwise take spare width that column 0 is meant to get.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

}  // namespace

std::optional<std::string> QtChoosers::ChooseOpenFile(const std::string& filter) {
    QFileDialog dialog(m_owner, QStringLiteral("Open"), StartFolder(m_lastChosen),
                       ToQtFilter(filter));
#ifndef Q_OS_WIN
    // Windows users get the system's own chooser; elsewhere Qt's shows every column.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setFont(dialogs::ui::DialogBuilder::DialogFont());
    dialog.resize(640, 400);
    ShowEveryColumn(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().front();
    if (chosen.isEmpty())
        return std::nullopt;
    // Stored only after a file was accepted, so cancelling leaves the start folder as it was.
    m_lastChosen = CorePath(chosen);
    return m_lastChosen;
}

std::optional<Color> QtChoosers::ChooseColor(Color initial) {
    QColorDialog dialog(QColor(static_cast<int>(RedOf(initial)), static_cast<int>(GreenOf(initial)),
                               static_cast<int>(BlueOf(initial))),
                        m_owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setFont(dialogs::ui::DialogBuilder::DialogFont());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return std::nullopt;
    return Rgb(static_cast<unsigned>(chosen.red()), static_cast<unsigned>(chosen.green()),
               static_cast<unsigned>(chosen.blue()));
}

}  // namespace platform::ui
