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
// below 30 (a shorter file grows to eleven bytes). The names of the files that could not be
// written; the others are still stamped.
[[nodiscard]] std::vector<std::string> StampStagedFontColor(const skin::SkinWorkspace& workspace);
// The finish page's box naming one of them, captioned "Can't write font color".
platform::Message FontColorFailureMessage(const std::string& name);

struct [[nodiscard]] ArchiveMoveReport {
    struct LeftStaged {
        std::string name;
        platform::FileResult why;  // never Ok
    };
    std::vector<std::string> moved;  // file names, in the order moved
    std::vector<LeftStaged> left;    // files that did not get there and are still staged
    bool interrupted = false;        // the user asked to stop before the skin was placed
    // Neither the old state nor the new could be reached for these archive files; the next start
    // finishes placing the skin (skin/SkinTransaction.h).
    std::vector<std::string> stuck;

    bool Complete() const { return left.empty(); }
};
// Writes m_description, when there is one, over the staged page-99 text file (S99.txt) in the
// description format; a skin staged without that file keeps no description. Nothing on success
// or when there is nothing to write; otherwise the file's name and why it failed.
[[nodiscard]] std::optional<std::string> WriteStagedDescription(
    const skin::SkinWorkspace& workspace);

// Moves every staged file into the archive under its own name, never replacing an archived file,
// and all of them or none (skin/SkinTransaction.h): when one cannot get there (no archive folder,
// a file of that name already there in any letter case, a refused step) the archive is as it was
// and every file is still staged. The caller holds the archive's lock (the staging lock). Shows
// nothing.
ArchiveMoveReport MoveStagedFilesToArchive(const skin::SkinWorkspace& workspace);

// The command line's end of a build: the staged skin takes the place of the archived skin of its
// name in one change, so the archive holds the old skin or the new one whatever fails and wherever
// a kill lands; left names what stopped it.
ArchiveMoveReport ReplaceArchivedSkin(const skin::SkinWorkspace& workspace);

// The message naming, with the reason, the files a move into the archive left staged.
platform::Message ArchiveMoveFailureMessage(const ArchiveMoveReport& report);

}  // namespace wizard
