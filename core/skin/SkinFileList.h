#pragma once
// Which files make up a skin, in the archive, the staging folder and on the handheld: the one
// rule and the one lister every operation on a skin's files goes through. Nothing is opened while
// listing, so a FIFO or a device named like a page never blocks it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/DeviceLink.h"

namespace skin {

// A file belongs to skin S exactly when its name is S, then two characters, then '.', then an
// extension holding no '.'. S is taken literally: letters compared without regard to case, '*'
// and '?' only match themselves. So "Sky 2.000.bmp" belongs to "Sky 2.0" and never to "Sky".
bool IsSkinFileOf(std::string_view fileName, std::string_view skinName);
// Whether some skin, of any name, takes the file: its last '.' has two characters or more before
// it. "Sky00.bmp.old" is a file of "Sky00.b"; a file of our own kept beside skins (one being
// written, one set aside) needs a name of which this is false: one that begins with '.' and
// holds no other dot, say.
bool BelongsToSomeSkin(std::string_view fileName);

enum class SkinFileKind : std::uint8_t {
    Regular,  // a file (or a link to one inside the same folder): may be read
    LinkOut,  // a symbolic link leading out of the folder, or nowhere: never opened
    Special,  // a FIFO, a device or a socket: opening it could block, never opened
    Folder,   // a folder with a skin file's name: no file of the skin
};

struct SkinFile {
    std::string name;        // as spelled on disk (or by the handheld)
    std::uint64_t size = 0;  // of a regular file; 0 otherwise
    SkinFileKind kind = SkinFileKind::Regular;

    // Only these are opened, read, copied or sent.
    bool Readable() const { return kind == SkinFileKind::Regular; }
    // What a change of the skin's files moves, renames or deletes: all but folders (renaming or
    // deleting a link or a FIFO opens nothing).
    bool IsFile() const { return kind != SkinFileKind::Folder; }
};

// What the entry name of folder (ending in '/') is, judged without opening it.
SkinFileKind SkinFileKindOf(const std::string& folder, const std::string& name);

// The skin's entries in a desktop folder (ending in '/'; found without regard to letter case), in
// search order, folders included with their kind.
std::vector<SkinFile> ListSkinFiles(const std::string& folder, const std::string& skin);
// ListSkinFiles of the archive beside appDir.
std::vector<SkinFile> ArchiveSkinFiles(const std::string& appDir, const std::string& skin);

// The skin's entries in a handheld folder (ending in '\'): what the link's search returns, taken
// through the same rule. Folders have kind Folder; what a folder standing for the handheld marks
// as a link out or as no file (device/FindData.h) LinkOut or Special; everything else Regular
// with the listed size.
std::vector<SkinFile> DeviceSkinFiles(device::DeviceLink& link, const std::string& folder,
                                      const std::string& skin);

// The skin's files among the file names of a handheld folder (FolderFiles::Names), in search
// order, by name alone (kind Regular, no size): the names a change of the folder renames or
// removes, as DeviceSkinFiles would find them but its folders.
std::vector<SkinFile> SkinFilesAmong(const std::vector<std::string>& names,
                                     const std::string& skin);

// The files (IsFile) among entries.
std::vector<SkinFile> FilesOnly(std::vector<SkinFile> entries);

// Whether the skin's page 00 bitmap is among its files: the skin is listed then.
bool HasPageZero(const std::string& skin, const std::vector<SkinFile>& files);
// The page numbers of the skin's page bitmaps (SNN.bmp), in file order.
std::vector<std::string> SkinPageNumbers(const std::string& skin,
                                         const std::vector<SkinFile>& files);

}  // namespace skin
