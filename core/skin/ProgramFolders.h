#pragma once
// Where the archive, the templates and the staging folder live: beside the program when its
// folder is a portable one (unpacked, writable, holding its own templates), otherwise, for an
// installed program, in the user's data folder, with the installed templates beside the user's.
#include <string>

namespace skin {

struct ProgramFolders {
    std::string appDir;     // archive/, temp123/, the user's templates/ and device/; ends in '/'
    std::string sharedDir;  // the installed share/paltrune/ (templates/, archive/ with the sample
                            // skin), ending in '/'; empty for a portable folder
};

// exeDir is the program's folder (ending in '/'). Installed: exeDir is not writable, or it lies
// in an installed tree (a share/paltrune/ beside it and no templates/ in it); the user's folder
// is then xdgDataHome + "/paltrune/", xdgDataHome being $XDG_DATA_HOME when it is an absolute
// path and home + "/.local/share" otherwise.
ProgramFolders ChooseProgramFolders(const std::string& exeDir, const std::string& xdgDataHome,
                                    const std::string& home);

// The same from the environment; the user's folder is seeded on first start (SeedUserFolder).
ProgramFolders ProgramFoldersFor(const std::string& exeDir);

// Makes the user's folder of an installed program when it is missing: archive/ with the sample
// skin copied from sharedDir + "archive/", an empty templates/ and the handheld's stand-in
// device/. Folders already there are left as they are, so a user's deleted sample stays deleted.
void SeedUserFolder(const ProgramFolders& folders);

}  // namespace skin
