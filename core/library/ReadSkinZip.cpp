/*
 * Reads a skin from a zip in stages: what kind of file the path names, whether libzip can open it,
 * how many entries it has, what the central directory says of them, and only then their bytes. The
 * first problem found ends the work and comes back as a refusal that names the entry or the zip
 * with the reason. CheckDirectory settles the skin's name, which the unpacking loop then uses, and
 * one Reader counts the bytes of the whole zip.
 */
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <memory>

#include <zip.h>

#include "library/SkinFileChecks.h"
#include "library/SkinZip.h"
#include "library/ZipHandle.h"
#include "library/ZipLimits.h"
#include "platform/FileOps.h"
#include "platform/PathResolve.h"

namespace library {
namespace {

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

constexpr std::uint32_t kDosFolder = 0x10;
constexpr std::uint32_t kTypeMask = 0170000;
constexpr std::uint32_t kRegular = 0100000;
constexpr std::uint32_t kLink = 0120000;
constexpr std::uint32_t kFolder = 0040000;

const std::string kTooLarge =
    "would unpack to more than " + std::to_string(kMaxSkinZipBytes / (1024 * 1024)) + " MiB";

bool HasControl(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, a byte of a UTF-8 letter such as 0xC3 would be -61 and pass for a
        // control character; the cast makes it 195.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Why the entry's name is not one plain file name at the top level, or nothing.
std::optional<std::string> PathProblem(const std::string& name) {
    // Comes first because front() and back() below must not be called on an empty string.
    if (name.empty())
        return "has no name";
    if (HasControl(name))
        return "has a control character in its name";
    if (name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':'))
        return "is an absolute path";
    const bool upward = name == ".." || name.rfind("../", 0) == 0 || name.rfind("..\\", 0) == 0 ||
                        name.find("/..") != std::string::npos ||
                        name.find("\\..") != std::string::npos;
    if (upward)
        return "leads out of the folder (..)";
    // Tested before the search for separators, so that "Moss/" is called a folder and
    // "Moss/Moss00.bmp" is said to lie in one.
    if (name.back() == '/' || name.back() == '\\')
        return "is a folder";
    if (name.find_first_of("/\\") != std::string::npos)
        return "lies in a folder";
    if (name == ".")
        return "is a folder";
    return std::nullopt;
}

// Why the entry is not a plain file by its attributes, or nothing.
std::optional<std::string> KindProblem(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Without attributes to go by, the entry counts as a plain file; its name has already passed
    // PathProblem.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return std::nullopt;
    if (system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_MACINTOSH) {
        // Attributes of 0x81A40000 give the mode 0100644, and the mask leaves 0100000, a regular
        // file. A type of 0 means that none was recorded and is let through.
        const std::uint32_t type = (attributes >> 16) & kTypeMask;
        if (type == kLink)
            return "is a link";
        if (type == kFolder)
            return "is a folder";
        if (type != 0 && type != kRegular)
            return "is not a plain file";
    }
    if ((attributes & kDosFolder) != 0)
        return "is a folder";
    return std::nullopt;
}

// Unpacks entries one at a time while total runs on across them, so the cap holds for the zip as a
// whole and not per entry.
struct Reader {
    zip_t* archive;
    std::uint64_t total = 0;

    // The entry's bytes, counted against the cap as they come.
    std::optional<std::string> Read(zip_uint64_t index, std::vector<std::uint8_t>& bytes) {
        std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, index, 0));
        if (!file)
            return std::string("cannot be read: ") + zip_strerror(archive);
        std::array<std::uint8_t, 65536> chunk;
        for (;;) {
            const zip_int64_t got = zip_fread(file.get(), chunk.data(), chunk.size());
            if (got < 0)
                return std::string("cannot be read: ") + zip_file_strerror(file.get());
            if (got == 0)
                return std::nullopt;
            total += static_cast<std::uint64_t>(got);
            // Checked before the chunk is kept, so the kept bytes stay within the cap even where
            // the directory gave no size or too small a one.
            if (total > kMaxSkinZipBytes)
                return kTooLarge;
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
        }
    }
};

// Every entry's name, kind and size from the central directory, before a byte is unpacked.
std::optional<ZipRefusal> CheckDirectory(zip_t* archive, zip_int64_t count, std::string& skin) {
    std::vector<std::string> seen;
    std::uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(archive, index, 0);
        // A missing name becomes the empty one, which PathProblem refuses; ReadSkinZip can
        // therefore use the names later without a null test.
        const std::string name = raw ? raw : "";
        if (auto problem = PathProblem(name))
            return ZipRefusal{name, *problem};
        if (auto problem = KindProblem(archive, index))
            return ZipRefusal{name, *problem};
        std::string owner;
        if (auto problem = SkinFileNameProblem(name, owner))
            return ZipRefusal{name, *problem};
        // The first entry sets the skin's name and its letter case; the others must match it in
        // any case.
        if (i == 0)
            skin = owner;
        else if (!platform::EqualIgnoringCase(owner, skin))
            return ZipRefusal{name, "belongs to the skin \"" + owner + "\", not \"" + skin + "\""};
        // "Moss00.bmp" and "MOSS00.BMP" count as the same file, as both fold to one name.
        const std::string folded = platform::UpperCased(name);
        if (std::find(seen.begin(), seen.end(), folded) != seen.end())
            return ZipRefusal{name, "appears twice"};
        seen.push_back(folded);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0)
            return ZipRefusal{name, std::string("cannot be read: ") + zip_strerror(archive)};
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return ZipRefusal{name, "is encrypted"};
        if (stat.valid & ZIP_STAT_SIZE) {
            // Clamping keeps the sum from wrapping: declared is at most the cap before the
            // addition, so a claimed size of 2^64 - 1 adds the cap plus one and is refused at
            // once.
            declared += std::min<std::uint64_t>(stat.size, kMaxSkinZipBytes + 1);
            if (declared > kMaxSkinZipBytes)
                return ZipRefusal{name, kTooLarge};
        }
    }
    return std::nullopt;
}

}  // namespace

SkinZipRead ReadSkinZip(const std::string& zipPath) {
    SkinZipRead result;
    // Drops the files read so far, so that a refused result never carries part of a skin.
    auto refuse = [&result](ZipRefusal refusal) {
        result.content = {};
        result.refusal = std::move(refusal);
        return result;
    };
    // A FIFO or a device would block the open or never end; a zip is read from a file alone.
    switch (platform::KindOf(zipPath)) {
        case platform::FileKind::Regular:
            break;
        case platform::FileKind::Missing:
            return refuse({zipPath, "is not there"});
        case platform::FileKind::Folder:
        case platform::FileKind::Other:
            return refuse({zipPath, "is not a regular file (a folder, a FIFO or a device)"});
    }
    std::string why;
    const ZipHandle archive = OpenZip(zipPath, ZIP_RDONLY | ZIP_CHECKCONS, why);
    if (!archive)
        return refuse({zipPath, "is not a zip we can read: " + why});
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count <= 0)
        return refuse({zipPath, "holds no skin"});
    if (static_cast<std::uint64_t>(count) > kMaxSkinZipEntries)
        return refuse({zipPath, "holds more than " + std::to_string(kMaxSkinZipEntries) +
                                    " entries; a skin has far fewer files"});
    std::string skin;
    if (auto refusal = CheckDirectory(archive.get(), count, skin))
        return refuse(*refusal);
    Reader reader{archive.get()};
    bool hasPage00 = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        SkinZipFile file;
        file.name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (auto problem = reader.Read(static_cast<zip_uint64_t>(i), file.bytes))
            return refuse({file.name, *problem});
        if (auto problem = SkinFileContentProblem(file))
            return refuse({file.name, *problem});
        // With the skin "Moss", "moss00.BMP" leaves "00.BMP" and counts as page 00; once found,
        // the flag stays set.
        hasPage00 =
            hasPage00 || platform::EqualIgnoringCase(file.name.substr(skin.size()), "00.bmp");
        result.content.files.push_back(std::move(file));
    }
    if (!hasPage00)
        return refuse({zipPath, NoPageZeroReason(skin)});
    result.content.skinName = skin;
    return result;
}

}  // namespace library
