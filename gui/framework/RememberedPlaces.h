#pragma once
// What the windows remember between runs: the last picture folder, the last template and the
// folder of skin zips, kept in the user's configuration folder. A missing or unreadable settings
// file, or a value gone stale, gives nothing, and the window starts as it would the first time.
#include <QString>

namespace platform::ui {

enum class RememberedPlace { PictureFolder, Template, ShareFolder };

// The value last remembered, or empty; a folder only while it is a folder.
QString Remembered(RememberedPlace place);
void Remember(RememberedPlace place, const QString& value);
// The folder of a chosen file, remembered as place.
void RememberFolderOf(RememberedPlace place, const QString& file);

}  // namespace platform::ui
