#pragma once
// The finish page's work: the font colour into the staged page text files, then every staged
// file into the archive.
#include "skin/SkinWorkspace.h"
#include "platform/Prompter.h"

namespace wizard {

// Writes the font-colour prefix over the first eleven bytes of every staged text file of a page
// below 30 (a shorter file grows to eleven bytes). A file that cannot be written is named in a
// box captioned "Can't write font color"; the others are still stamped.
void StampStagedFontColor(const skin::SkinWorkspace& workspace, platform::Prompter& prompter);

// Moves every staged file into the archive under its own name, never replacing an archived file.
// Files that do not get there (no archive folder, a file of that name already there, a refused
// move) stay staged and are named, with the reason, in one message. Returns true when every
// staged file reached the archive.
bool MoveStagedFilesToArchive(const skin::SkinWorkspace& workspace, platform::Prompter& prompter);

}  // namespace wizard
