#pragma once
// The finish page's work: the font colour into the staged page text files, then every staged
// file into the archive.
#include <optional>
#include <string>
#include <vector>

#include "platform/FileOps.h"
#include "platform/Prompter.h"
#include "skin/SkinWorkspace.h"

namespace wizard {

// Writes the font-colour prefix over the first eleven bytes of every staged text file of a page
// below 30 (a shorter file grows to eleven bytes). A file that cannot be written is named in a
// box captioned "Can't write font color"; the others are still stamped.
void StampStagedFontColor(const skin::SkinWorkspace& workspace, platform::Prompter& prompter);

struct [[nodiscard]] ArchiveMoveReport {
    struct LeftStaged {
        std::string name;
        platform::FileResult why;  // never Ok
    };
    std::vector<std::string> moved;  // file names, in the order moved
    std::vector<LeftStaged> left;    // files that did not get there and are still staged
    // An archived skin of the name that was to be replaced could not be set aside (left names
    // the file); it is kept and nothing was moved.
    bool oldSkinKept = false;
    // Files of the old skin still under their set-aside names (ArchiveSwap), which neither a
    // deletion nor the way back could move.
    std::vector<std::string> leftAside;
    // Files moved into the archive that neither went back to the staging folder nor could be
    // deleted: part of a skin still in the archive.
    std::vector<std::string> strandedInArchive;

    bool Complete() const { return left.empty(); }
};
// Writes m_strDescription, when there is one, over the staged page-99 text file (S99.txt) in the
// description format; a skin staged without that file keeps no description. Nothing on success
// or when there is nothing to write; otherwise the file's name and why it failed.
std::optional<std::string> WriteStagedDescription(const skin::SkinWorkspace& workspace);

// Moves every staged file into the archive under its own name, never replacing an archived file,
// and all of them or none: when one does not get there (no archive folder, a file of that name
// already there, a refused move), those already moved go back to the staging folder, so the
// archive never holds part of a skin. Shows nothing.
ArchiveMoveReport MoveStagedFilesToArchive(const skin::SkinWorkspace& workspace);

// The message naming, with the reason, the files a move into the archive left staged.
platform::Message ArchiveMoveFailureMessage(const ArchiveMoveReport& report);

}  // namespace wizard
