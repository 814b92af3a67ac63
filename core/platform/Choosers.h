#pragma once
// The open-file chooser and the colour chooser.
#include <optional>
#include <string>

#include "platform/Surface.h"

namespace platform {

class Choosers {
  public:
    virtual ~Choosers() = default;
    // filter in the "Name|*.a;*.b|Other|*.c||" form; the full path of the chosen file, or nothing
    // when the user cancelled.
    virtual std::optional<std::string> ChooseOpenFile(const std::string& filter) = 0;
    // The next open-file chooser starts in the folder of this path (a file, or a folder ending
    // in '/'); empty leaves the start to the chooser.
    virtual void StartAt(const std::string& lastChosen) { (void)lastChosen; }
    // The chosen colour, or nothing when the user cancelled.
    virtual std::optional<Color> ChooseColor(Color initial) = 0;
};

}  // namespace platform
