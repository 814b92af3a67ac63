/*
 * Formats the current local time in a 64-byte buffer.
 */
#include "platform/LocalTime.h"

#include <ctime>

namespace platform {

std::string LocalTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    struct tm local {};
#if defined(_WIN32)
    ::localtime_s(&local, &now);
#else
    ::localtime_r(&now, &local);
#endif
    char text[64];
    // strftime returns 0 when the text does not fit, and the buffer is then unspecified.
    return std::strftime(text, sizeof text, format, &local) > 0 ? text : "";
}

}  // namespace platform
