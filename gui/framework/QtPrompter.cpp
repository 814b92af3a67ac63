#include "gui/framework/QtPrompter.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

#include "gui/framework/DialogBuilder.h"

namespace platform::ui {

MessageResult QtPrompter::Show(const Message& message) {
    QMessageBox box(m_owner);
    box.setFont(dialogs::ui::DialogBuilder::DialogFont());
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(message.text));
    box.setWindowTitle(message.caption.empty() ? QCoreApplication::applicationName()
                                               : QString::fromStdString(message.caption));
    box.setIcon(message.icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                         : QMessageBox::NoIcon);
    if (message.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(message.defaultNo ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    const int answer = box.exec();
    if (message.buttons == MessageButtons::Ok)
        return MessageResult::Ok;
    return answer == QMessageBox::Yes ? MessageResult::Yes : MessageResult::No;
}

}  // namespace platform::ui
