/*
 * Shows a message in a modal box and maps the pressed button to a result, reading the clicked
 * button for the replace-or-rename choice and exec's return value for the standard sets.
 */
#include "gui/framework/QtPrompter.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "gui/framework/DialogBuilder.h"

namespace platform::ui {

MessageResult QtPrompter::Show(const Message& message) {
    QMessageBox box(m_owner);
    box.setFont(dialogs::ui::DialogBuilder::DialogFont());
    // Otherwise Qt guesses the format, and text that looks like markup would be rendered instead
    // of shown.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(message.text));
    box.setWindowTitle(message.caption.empty() ? QCoreApplication::applicationName()
                                               : QString::fromStdString(message.caption));
    box.setIcon(message.icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                         : QMessageBox::NoIcon);
    if (message.buttons == MessageButtons::ReplaceRenameCancel) {
        QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::YesRole);
        QPushButton* rename = box.addButton(QStringLiteral("Import as…"), QMessageBox::ActionRole);
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(message.defaultNo ? cancel : replace);
        // Escape or closing the box counts as Cancel, which comes back as MessageResult::No.
        box.setEscapeButton(cancel);
        box.exec();
        // Buttons added with their own text have no StandardButton value, so the pointers are
        // compared instead of exec's result.
        if (box.clickedButton() == replace)
            return MessageResult::Yes;
        return box.clickedButton() == rename ? MessageResult::Rename : MessageResult::No;
    }
    if (message.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(message.defaultNo ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    const int answer = box.exec();
    // An Ok box has one outcome however it is closed, so the answer is not looked at.
    if (message.buttons == MessageButtons::Ok)
        return MessageResult::Ok;
    return answer == QMessageBox::Yes ? MessageResult::Yes : MessageResult::No;
}

}  // namespace platform::ui
