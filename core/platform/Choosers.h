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
    // The chosen colour, or nothing when the user cancelled.
    virtual std::optional<Color> ChooseColor(Color initial) = 0;
};

}  // namespace platform
