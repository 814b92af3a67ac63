/*
 * Chooses how to write by what the name stands for: standard output and special files receive the
 * bytes directly, while the rest goes to ReplaceFileContents. The entry is looked at first without
 * following links and then through them, which tells a link from the file it names.
 */
#include "platform/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/System.h"
#include "platform/Utf8Path.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using Stage = ReplaceOutcome::Stage;

// All bytes into an open stream, then its flush: a full device shows there at the latest.
ReplaceOutcome WriteAll(std::FILE* stream, std::span<const std::uint8_t> bytes) {
    // Cleared so that a stale value is not reported as this write's error.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    int err = errno;
    const bool flushed = std::fflush(stream) == 0;
    if (!flushed && err == 0)
        err = errno;
    if (written && flushed)
        return {};
    return {Stage::Write, err};
}

ReplaceOutcome WriteInPlace(const fs::path& target, const std::string& path,
                            std::span<const std::uint8_t> bytes) {
    bool regular = false;
    int err = 0;
    std::FILE* stream = OpenInPlaceForWriting(target, regular, err);
    // The path is passed along for this case alone.
    if (regular)  // it became a regular file since it was looked at
        return ReplaceFileContents(path, bytes);
    if (!stream)
        return {Stage::Create, err};
    ReplaceOutcome outcome = WriteAll(stream, bytes);
    const int closeErr = std::fclose(stream) == 0 ? 0 : errno;
    // An earlier write error says more than the close that follows it, so it is kept.
    if (outcome.ok() && closeErr != 0)
        outcome = {Stage::Write, closeErr};
    return outcome;
}

}  // namespace

ReplaceOutcome WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The stream is flushed but not closed, since it belongs to the process.
    if (IsStandardOutput(path))
        return WriteAll(stdout, bytes);
    const fs::path target = PathFromUtf8(path);
    std::error_code ec;
    const fs::file_status entry = fs::symlink_status(target, ec);
    if (ec || !fs::exists(entry) || fs::is_regular_file(entry) || fs::is_directory(entry))
        return ReplaceFileContents(path, bytes);
    const fs::file_status named = fs::status(target, ec);
    if (fs::is_symlink(entry) && !fs::exists(named))
        return {Stage::LinkToNothing, 0};
    if (fs::is_symlink(entry) && (fs::is_regular_file(named) || fs::is_directory(named))) {
        // Replacing under the resolved name puts the new file where the link points, so the link
        // survives.
        const fs::path resolved = fs::canonical(target, ec);
        if (ec)
            return {Stage::LinkToNothing, 0};
        return ReplaceFileContents(Utf8FromPath(resolved), bytes);
    }
    return WriteInPlace(target, path, bytes);
}

}  // namespace platform
