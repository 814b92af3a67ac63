#pragma once
// Message boxes as QMessageBox, owned by a window: the exact text as plain text, the caption (the
// application's name when the message gives none), the buttons and the icon asked for.
#include "platform/Prompter.h"

class QWidget;

namespace platform::ui {

class QtPrompter final : public Prompter {
  public:
    // owner: the window the boxes belong to (disabled while one is up); may be nullptr.
    explicit QtPrompter(QWidget* owner) : m_owner(owner) {}

    MessageResult Show(const Message& message) override;

  private:
    QWidget* m_owner;
};

}  // namespace platform::ui
