#pragma once
// Message boxes. The GUI shows a QMessageBox owned by its window; tests script the answers; the
// command line asks on the terminal.
#include <string>

namespace platform {

// ReplaceRenameCancel: "Replace" (Yes), "Import as…" (Rename) and "Cancel" (No); a terminal asks
// it as Yes or No.
enum class MessageButtons { Ok, YesNo, ReplaceRenameCancel };
enum class MessageIcon { None, Exclamation };
enum class MessageResult { Ok, Yes, No, Rename };

struct Message {
    std::string text;
    std::string caption;  // empty: the application's name
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    // A question whose Yes is certain to fail or to lose data: Enter answers No.
    bool defaultNo = false;

    friend bool operator==(const Message&, const Message&) = default;
};

class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual MessageResult Show(const Message& message) = 0;
};

}  // namespace platform
