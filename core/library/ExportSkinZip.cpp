#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include <zip.h>

#include "library/SkinZip.h"
#include "library/ZipHandle.h"
#include "library/ZipLimits.h"
#include "platform/OutputFile.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/SkinFileList.h"

namespace library {

namespace {

struct SourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourceHandle = std::unique_ptr<zip_source_t, SourceFreer>;

// The bytes a closed in-memory zip holds; empty when they cannot be read back.
std::vector<std::uint8_t> BytesOf(zip_source_t* buffer) {
    std::vector<std::uint8_t> bytes;
    if (zip_source_open(buffer) != 0)
        return bytes;
    zip_int64_t size = -1;
    if (zip_source_seek(buffer, 0, SEEK_END) == 0 && (size = zip_source_tell(buffer)) > 0 &&
        zip_source_seek(buffer, 0, SEEK_SET) == 0) {
        bytes.resize(static_cast<std::size_t>(size));
        if (zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size)) != size)
            bytes.clear();
    }
    zip_source_close(buffer);
    return bytes;
}

// Every file of the skin into archive, or why one could not go in.
std::optional<ZipRefusal> AddFiles(zip_t* archive, const std::string& folder,
                                   const std::vector<skin::SkinFile>& files) {
    for (const skin::SkinFile& file : files) {
        zip_source_t* source = zip_source_file(archive, (folder + file.name).c_str(), 0, -1);
        const zip_int64_t index =
            source ? zip_file_add(archive, file.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            return ZipRefusal{file.name, std::string("cannot be added: ") + zip_strerror(archive)};
        }
        // A plain file readable by all, whatever the archive's own modes.
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                         ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16);
    }
    return std::nullopt;
}

}  // namespace

std::optional<ZipRefusal> ExportSkinZip(const std::string& appDir, const std::string& skinName,
                                        const std::string& zipPath) {
    const std::vector<skin::SkinFile> files =
        skin::FilesOnly(skin::ArchiveSkinFiles(appDir, skinName));
    if (!skin::HasPageZero(skinName, files))
        return ZipRefusal{skinName, "no skin of that name in the archive"};
    // Only the archive's own regular files go into a zip: a link out of it could carry any file
    // of the machine along, and a FIFO or a device would block the export.
    for (const skin::SkinFile& file : files) {
        if (file.kind == skin::SkinFileKind::LinkOut)
            return ZipRefusal{file.name,
                              "is a link to a file outside the archive, so the skin is not "
                              "exported"};
        if (!file.Readable())
            return ZipRefusal{file.name, "is not a regular file, so the skin is not exported"};
    }
    std::uint64_t total = 0;
    for (const skin::SkinFile& file : files)
        total += file.size;
    // What an import would refuse is not worth reading: the zip is built in memory.
    if (total > kMaxSkinZipBytes)
        return ZipRefusal{skinName, "too large to share: its files hold more than 16 MiB"};
    zip_error_t error;
    zip_error_init(&error);
    SourceHandle buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    ZipHandle archive(buffer ? zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error) : nullptr);
    if (!archive) {
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        return ZipRefusal{zipPath, "cannot be written: " + why};
    }
    zip_error_fini(&error);
    zip_source_keep(buffer.get());  // the zip takes a reference; ours reads the bytes back
    const std::string folder = platform::ResolvePath(skin::ArchiveFolder(appDir));
    if (auto refusal = AddFiles(archive.get(), folder, files))
        return refusal;
    if (zip_close(archive.get()) != 0)
        return ZipRefusal{zipPath,
                          std::string("cannot be written: ") + zip_strerror(archive.get())};
    archive.release();
    const std::vector<std::uint8_t> bytes = BytesOf(buffer.get());
    if (bytes.empty())
        return ZipRefusal{zipPath, "cannot be written: out of memory"};
    if (const platform::ReplaceOutcome outcome = platform::WriteOutputFile(zipPath, bytes);
        !outcome.ok())
        return ZipRefusal{zipPath, platform::DescribeReplaceOutcome(outcome)};
    return std::nullopt;
}

}  // namespace library
