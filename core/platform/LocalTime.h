#pragma once
// The time on this computer's clock, as text.
#include <string>

namespace platform {

// Now, in local time, formatted as strftime does with `format`.
std::string LocalTimeText(const char* format);

// Today's date, as YYYY-MM-DD.
inline std::string LocalDateToday() {
    return LocalTimeText("%Y-%m-%d");
}

}  // namespace platform
