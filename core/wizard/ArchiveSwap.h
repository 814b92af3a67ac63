#pragma once
// A skin goes into the archive whole or not at all. The archived files of a skin that is to go
// are first renamed aside (name + ".replaced", beside them, which no skin list shows), so that
// they either all go or all come back; a staged skin that cannot be placed whole is taken out
// again.
#include <optional>
#include <string>
#include <vector>

#include "platform/FileOps.h"
#include "skin/SkinWorkspace.h"
#include "wizard/FinishSkin.h"

namespace wizard {

struct SetAsideSkin {
    std::string folder;              // the archive folder, as spelled on disk, ending in '/'
    std::vector<std::string> names;  // the skin's file names, now named + ".replaced"
    // The file that would not go and why; the others were brought back then, all but stuck.
    std::optional<ArchiveMoveReport::LeftStaged> failure;
    std::vector<std::string> stuck;  // names still under name + ".replaced"
};

// Renames every archived file of the skin aside; all or none.
SetAsideSkin SetArchivedSkinAside(const std::string& appDir, const std::string& skinName);
// The set-aside files under their own names again; the names of those that would not come back.
[[nodiscard]] std::vector<std::string> BringBack(const SetAsideSkin& aside);
// Deletes the set-aside files; the names of those that would not go.
[[nodiscard]] std::vector<std::string> DeleteSetAside(const SetAsideSkin& aside);

// The message for a skin that could not be deleted from the archive; it is kept whole.
platform::Message OldSkinKeptMessage(const std::string& skinName, const SetAsideSkin& aside);

// The command line's end of a build: the staged skin takes the place of the archived skin of its
// name (when there is one) only once every staged file is in the archive; otherwise the archive
// is as it was and the report names what stopped it.
ArchiveMoveReport ReplaceArchivedSkin(const skin::SkinWorkspace& workspace);

}  // namespace wizard
