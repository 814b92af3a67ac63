/*
 * Writes the .trashinfo text for a trashed file and tells later whether a text found on the disk
 * is that file's. Both directions build the head with EncodedPath, so they agree byte for byte.
 * WriteTrashInfo creates the file and removes it again when writing fails.
 */
#include "platform/TrashInfo.h"

#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/LocalTime.h"
#include "platform/System.h"

namespace platform {
namespace {

std::string EncodedPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // unsigned char keeps c >> 4 within 0 to 15 for bytes above 0x7F: é in UTF-8, C3 A9, becomes
    // %C3%A9.
    for (const unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::strchr("-._~/", c) != nullptr) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string TrashInfoText(const std::string& absolutePath) {
    return "[Trash Info]\nPath=" + EncodedPath(absolutePath) +
           "\nDeletionDate=" + LocalTimeText("%Y-%m-%dT%H:%M:%S") + "\n";
}

bool WriteTrashInfo(const std::filesystem::path& info, const std::string& absolutePath) {
    int err = 0;
    std::FILE* file = CreateNewFile(info, err);
    if (file == nullptr)
        return false;
    const std::string text = TrashInfoText(absolutePath);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so the file is closed even after a short write; it also reports bytes
    // that failed to leave the buffer.
    if (std::fclose(file) == 0 && written)
        return true;
    std::error_code ec;
    std::filesystem::remove(info, ec);
    return false;
}

TrashInfoKind TrashInfoFor(const std::string& text, const std::string& absolutePath) {
    const std::string head = "[Trash Info]\nPath=" + EncodedPath(absolutePath) + "\nDeletionDate=";
    // Up to this length a text that is a beginning of the head, even an empty one, counts as cut
    // short.
    if (text.size() <= head.size())
        return head.compare(0, text.size(), text) == 0 ? TrashInfoKind::CutShort
                                                       : TrashInfoKind::Other;
    if (text.compare(0, head.size(), head) != 0)
        return TrashInfoKind::Other;
    // The date itself is not compared. No newline after it means cut short; text after that
    // newline means another file's.
    const std::size_t end = text.find('\n', head.size());
    if (end == std::string::npos)
        return TrashInfoKind::CutShort;
    return end + 1 == text.size() ? TrashInfoKind::Whole : TrashInfoKind::Other;
}

bool TrashInfoNames(const std::string& text, const std::string& absolutePath) {
    return TrashInfoFor(text, absolutePath) == TrashInfoKind::Whole;
}

}  // namespace platform
