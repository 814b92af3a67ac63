#pragma once
// Where the archive, the templates and the staging folder live: beside the program when its
// folder is a portable one (unpacked, writable, holding its own templates), otherwise in the
// user's data folder, with the templates of the installed program or of the read-only portable
// folder beside the user's.
#include <string>

namespace skin {

struct ProgramFolders {
    std::string appDir;     // archive/, temp123/, the user's templates/ and device/; ends in '/';
                            // empty when problem is set
    std::string sharedDir;  // templates/ read beside the user's and archive/ seeding the user's:
                            // the installed share/paltrune/, or the portable folder this user
                            // cannot write to; ending in '/'; empty for a writable portable folder
    bool readOnlyPortable = false;  // sharedDir is the program's own folder, which is read-only
    std::string problem;            // why no folder can hold the archive (no HOME and no
                                    // XDG_DATA_HOME to find the user's data folder by)
    bool inAppData = false;         // appDir lies in the system's folder for programs' data
};

// exeDir is the program's folder (ending in '/'), exeDirWritable whether this user can create
// files there. It is an installed tree when a share/paltrune/ lies beside it and it holds no
// templates/; otherwise it is a portable folder, used as it is when writable. Else the user's
// folder is appData + "/Paltrune/" where the system names a folder for programs' data (Windows'
// %APPDATA%, which has no write bit on folders to go by, so there the layout alone decides);
// otherwise xdgDataHome + "/paltrune/", xdgDataHome being $XDG_DATA_HOME when it is an absolute
// path and home + "/.local/share" otherwise; with neither absolute there is none (problem).
ProgramFolders ChooseProgramFolders(const std::string& exeDir, bool exeDirWritable,
                                    const std::string& xdgDataHome, const std::string& home,
                                    const std::string& appData = "");

// The same from the environment, trying to create a file in exeDir; the user's folder is seeded
// on first start (SeedUserFolder).
ProgramFolders ProgramFoldersFor(const std::string& exeDir);

// Makes the user's folder when it is missing: archive/ with the skins copied from sharedDir +
// "archive/" (an installed program's sample skin, or the skins beside a read-only portable
// program), an empty templates/ and the handheld's stand-in device/. Folders already there are
// left as they are, so a user's deleted sample stays deleted.
void SeedUserFolder(const ProgramFolders& folders);

// What to tell the user at start about where the archive is when it is not where they would look
// (beside a portable program that cannot keep it, or in Windows' hidden AppData folder); empty
// otherwise.
std::string ArchiveLocationNotice(const ProgramFolders& folders);

}  // namespace skin
