#pragma once
// Paths between Qt's text and the core's strings. Windows' 8-bit encoding for Qt is its ANSI code
// page, which cannot hold every name, and the core takes UTF-8 there; elsewhere the core takes the
// file system's own bytes, as QFile does.
#include <string>

class QString;

namespace platform::ui {

std::string CorePath(const QString& path);
QString QtPath(const std::string& path);

}  // namespace platform::ui
