#include "platform/ReplaceFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/System.h"
#include "platform/Utf8Path.h"

namespace platform {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A short name of our own beside the target, so a long target name does not make it too long.
std::filesystem::path TempPathBeside(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const long pid = ProcessId();
    std::string name = ".paltrune-" + std::to_string(pid) + "-" + std::to_string(counter++) + "-" +
                       std::to_string(attempt) + ".tmp";
    return target.parent_path() / name;
}

// A write error (a full disk) shows at the flush at the latest. No fsync: a page is written on
// every "Continue", and the rename already keeps a half-written file from ever standing at path.
bool FlushFile(std::FILE* f) {
    return std::fflush(f) == 0;
}

// Creates a fresh temporary file beside the target, never reusing an existing one.
FilePtr CreateTemp(const std::filesystem::path& target, std::filesystem::path& tempPath, int& err) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        tempPath = TempPathBeside(target, attempt);
        err = 0;
        FilePtr f(CreateNewFile(tempPath, err));
        if (f)
            return f;
        if (err != EEXIST)
            break;
    }
    return nullptr;
}

}  // namespace

ReplaceOutcome ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes) {
    using Stage = ReplaceOutcome::Stage;
    const std::filesystem::path target = PathFromUtf8(path);
    std::filesystem::path tempPath;
    int err = 0;
    FilePtr f = CreateTemp(target, tempPath, err);
    if (!f)
        return {Stage::Create, err};
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    err = errno;
    const bool synced = written && FlushFile(f.get());
    if (!synced && err == 0)
        err = errno;
    const bool closed = std::fclose(f.release()) == 0;
    if (!closed && err == 0)
        err = errno;
    std::error_code ec;
    if (!written || !synced || !closed) {
        std::filesystem::remove(tempPath, ec);
        return {Stage::Write, err};
    }
    ec = RenameReplacing(tempPath, target);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tempPath, ignored);
        const std::error_condition why = ec.default_error_condition();
        return {Stage::Replace, why.category() == std::generic_category() ? why.value() : 0};
    }
    return {};
}

std::string DescribeReplaceOutcome(const ReplaceOutcome& outcome) {
    using Stage = ReplaceOutcome::Stage;
    if (outcome.ok())
        return {};
    if (outcome.stage == Stage::LinkToNothing)
        return "is a symbolic link to no file; not followed";
    const char* what = outcome.stage == Stage::Create  ? "cannot create the file"
                       : outcome.stage == Stage::Write ? "cannot write the file"
                                                       : "cannot replace the file";
    return outcome.err != 0 ? std::string(what) + ": " + std::strerror(outcome.err) : what;
}

}  // namespace platform
