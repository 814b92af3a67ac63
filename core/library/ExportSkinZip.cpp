/*
 * Packs the archive files of one skin into a new zip with libzip. Adding an entry only registers
 * its source file; the data is read and written in zip_close, so errors in reading a skin file can
 * surface there too.
 */
#include <sys/stat.h>

#include <memory>

#include <zip.h>

#include "library/ArchiveSkinFiles.h"
#include "library/SkinZip.h"
#include "library/ZipHandle.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"

namespace library {

std::optional<ZipRefusal> ExportSkinZip(const std::string& appDir, const std::string& skinName,
                                        const std::string& zipPath) {
    const std::vector<SkinFile> files = ArchiveSkinFiles(appDir, skinName);
    // Checked before the zip is opened, so a wrong name leaves a file at zipPath alone.
    if (!HasPageZero(skinName, files))
        return ZipRefusal{skinName, "no skin of that name in the archive"};
    std::string why;
    // libzip writes a temporary file beside zipPath and renames it over only at zip_close.
    ZipHandle archive = OpenZip(zipPath, ZIP_CREATE | ZIP_TRUNCATE, why);
    if (!archive)
        return ZipRefusal{zipPath, "cannot be written: " + why};
    const std::string folder = platform::ResolvePath(skin::ArchiveFolder(appDir));
    for (const SkinFile& file : files) {
        // Start 0 and length -1 take the whole file.
        zip_source_t* source = zip_source_file(archive.get(), (folder + file.name).c_str(), 0, -1);
        const zip_int64_t index =
            source ? zip_file_add(archive.get(), file.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        // A successful zip_file_add hands the source to the archive. After a failure it is still
        // ours and has to be freed here.
        if (index < 0) {
            if (source)
                zip_source_free(source);
            return ZipRefusal{file.name,
                              std::string("cannot be added: ") + zip_strerror(archive.get())};
        }
        // A plain file readable by all, whatever the archive's own modes.
        zip_file_set_external_attributes(archive.get(), static_cast<zip_uint64_t>(index), 0,
                                         ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16);
    }
    // On failure libzip leaves the archive open, so the error text can still be read and the
    // handle keeps ownership.
    if (zip_close(archive.get()) != 0)
        return ZipRefusal{zipPath,
                          std::string("cannot be written: ") + zip_strerror(archive.get())};
    // The successful zip_close has freed the archive, so the handle must let go of the pointer
    // without closing it again.
    archive.release();
    return std::nullopt;
}

}  // namespace library
