/*
 * Loads a picture file only after cheaper checks pass: its kind, its size, then its first bytes
 * through the caller's check. The first failing check decides the error. The output is cleared up
 * front, so an early refusal leaves no old bytes in it.
 */
#include "imaging/PictureFile.h"

#include "imaging/decoders/PictureDecoder.h"
#include "platform/FileOps.h"

namespace imaging {

bool BeginsAnyPicture(std::span<const std::uint8_t> head) {
    return SniffPictureFormat(head) != PictureFormat::Unknown;
}

bool BeginsBitmap(std::span<const std::uint8_t> head) {
    // The size test comes first, so a head shorter than two bytes is never indexed.
    return head.size() >= 2 && head[0] == 'B' && (head[1] == 'M' || head[1] == 'A');
}

ImageError ReadPictureFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                           FirstBytesCheck check) {
    bytes.clear();
    std::uint64_t size = 0;
    switch (platform::KindOf(path, &size)) {
        case platform::FileKind::Missing:
            return ImageError::FileOpen;
        case platform::FileKind::Folder:
        case platform::FileKind::Other:
            return ImageError::NotAFile;
        case platform::FileKind::Regular:
            break;
    }
    if (size > kMaxPictureFileBytes)
        return ImageError::FileTooLarge;
    const auto head = platform::ReadFileStart(path, kSniffBytes);
    if (!head)
        return ImageError::FileOpen;
    // Tested before the check, which would report an empty file as an unknown format.
    if (head->empty())
        return ImageError::Empty;
    if (!check(*head))
        return ImageError::UnknownFormat;
    return CatchOutOfMemory([&] {
        // The path is read afresh here, so the limit and the empty test apply again.
        auto whole = platform::ReadFileStart(path, static_cast<std::size_t>(kMaxPictureFileBytes));
        if (!whole)
            return ImageError::FileOpen;
        bytes = std::move(*whole);
        return bytes.empty() ? ImageError::Empty : ImageError::None;
    });
}

}  // namespace imaging
