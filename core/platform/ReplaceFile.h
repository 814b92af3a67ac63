#pragma once
// Writing a file whole: the bytes go to a temporary file beside it that is then renamed over it,
// so the path names either the old file or the complete new one, never a half-written one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

struct [[nodiscard]] ReplaceOutcome {
    enum class Stage : std::uint8_t {
        Done,
        Create,         // the temporary file could not be created
        Write,          // a write, the flush or the close failed
        Replace,        // the finished file could not take the path's place
        LinkToNothing,  // an output named by a symbolic link that names no file (OutputFile.h)
    };
    Stage stage = Stage::Done;
    int err = 0;  // the errno behind it, 0 when there was none
    bool ok() const { return stage == Stage::Done; }
};

// path holds exactly bytes when it succeeds; otherwise the old file (if any) is untouched and no
// temporary file is left.
[[nodiscard]] ReplaceOutcome ReplaceFileContents(const std::string& path,
                                                 std::span<const std::uint8_t> bytes);

// Where each ReplaceFileContents from now on notes the temporary file it writes (folder ending in
// '/', normally the app folder; empty: nowhere), under a lock held while it writes, so that the
// next start can delete the temporary file of a writer that was killed wherever it was.
void NoteTemporaryFilesIn(const std::string& folder);
// Deletes the temporary files the notes in folder name whose writers are gone, and their notes;
// how many files went.
std::size_t DeleteKilledWritersFiles(const std::string& folder);

// "cannot create the file: No such file or directory" ...; empty for success.
std::string DescribeReplaceOutcome(const ReplaceOutcome& outcome);

}  // namespace platform
