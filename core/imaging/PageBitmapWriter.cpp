/*
 * Turns a surface into the bytes of a bitmap file and passes them to the platform's file writers.
 * EncodePageBitmap checks the depth and the sides, sizes one zeroed buffer from LayoutFor, then
 * has PutHeaders and one of the two pixel writers fill it. The two write functions differ only in
 * the platform call that stores the buffer, and ErrorOf turns its outcome into a PageWriteError.
 * StoredColor and StoreAtDepth touch no file: they compute the colours a page file gives back, so
 * their 16-bit arithmetic must stay in step with PutPixels16.
 */
#include "imaging/PageBitmapWriter.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <vector>

#include "imaging/PictureLimits.h"
#include "platform/OutputFile.h"
#include "platform/ReplaceFile.h"

namespace imaging {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kMasksSize = 12;

// Stores the low 16 bits, low byte first whatever the host's byte order, and ignores the upper
// half of v. Put32 relies on that when it passes v unmasked.
void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// All in bytes. rowBytes includes the padding, and dataOffset is also the length of all headers
// together.
struct Layout {
    std::uint32_t rowBytes = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t dataOffset = 0;
};

Layout LayoutFor(std::uint32_t w, std::uint32_t h, int depth) {
    Layout l;
    if (depth == 16) {
        // An odd width gains one padding pixel: 5 pixels take 2 * (5 + 1) = 12 bytes.
        l.rowBytes = 2 * (w + (w & 1));
        l.dataOffset = kFileHeaderSize + kInfoHeaderSize + kMasksSize;
    } else {
        // w & 3 is exactly the padding that brings 3 * w to a multiple of 4: 5 pixels take 15 + 1
        // = 16 bytes, 7 take 21 + 3 = 24.
        l.rowBytes = 3 * w + (w & 3);
        l.dataOffset = kFileHeaderSize + kInfoHeaderSize;
    }
    // Sides are at most 32,767, so this fits: 98,304 bytes a row at most, times 32,767 rows.
    l.imageSize = l.rowBytes * h;
    return l;
}

void PutHeaders(std::uint8_t* p, std::uint32_t w, std::uint32_t h, int depth, const Layout& l) {
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, l.dataOffset + l.imageSize);
    Put32(p + 6, 0);
    Put32(p + 10, l.dataOffset);
    std::uint8_t* info = p + kFileHeaderSize;
    Put32(info + 0, kInfoHeaderSize);
    Put32(info + 4, w);
    // A positive height declares the rows bottom-up, so it must agree with the row order of both
    // pixel writers.
    Put32(info + 8, h);
    Put16(info + 12, 1);
    Put16(info + 14, static_cast<std::uint32_t>(depth));
    Put32(info + 16, depth == 16 ? 3u : 0u);  // BI_BITFIELDS : BI_RGB
    Put32(info + 20, l.imageSize);
    // Resolutions and colour counts stay 0.
    if (depth == 16) {
        // The masks follow the info header directly, in the order red, green, blue, and must match
        // the word PutPixels16 builds.
        std::uint8_t* masks = info + kInfoHeaderSize;
        Put32(masks + 0, 0x7C00);
        Put32(masks + 4, 0x03E0);
        Put32(masks + 8, 0x001F);
    }
}

// Bottom row first; the low three bits of each channel are dropped at 16 bits, never rounded.
void PutPixels16(std::uint8_t* out, const platform::Surface& surface, std::uint32_t rowBytes) {
    const int w = surface.Width();
    for (int y = surface.Height() - 1; y >= 0; --y, out += rowBytes) {
        const platform::Color* row = surface.Row(y);
        for (int x = 0; x < w; ++x) {
            const platform::Color c = row[x];
            // Red sits in the low byte of a Color but in the top five bits of the word, so the
            // channels swap ends. For 0x00FF8040, red 0x40 gives 0x2000, green 0x80 gives 0x0200
            // and blue 0xFF gives 0x001F, together 0x221F.
            const std::uint32_t word =
                ((c & 0xF8u) << 7) | ((c >> 6) & 0x3E0u) | ((c >> 19) & 0x1Fu);
            Put16(out + 2 * x, word);
        }
    }
}

void PutPixels24(std::uint8_t* out, const platform::Surface& surface, std::uint32_t rowBytes) {
    const int w = surface.Width();
    // The source is walked upwards while out moves forward by whole padded rows; the padding
    // itself is never written and keeps the buffer's zeros.
    for (int y = surface.Height() - 1; y >= 0; --y, out += rowBytes) {
        const platform::Color* row = surface.Row(y);
        for (int x = 0; x < w; ++x) {
            const platform::Color c = row[x];
            out[3 * x] = static_cast<std::uint8_t>(platform::BlueOf(c));
            out[3 * x + 1] = static_cast<std::uint8_t>(platform::GreenOf(c));
            out[3 * x + 2] = static_cast<std::uint8_t>(platform::RedOf(c));
        }
    }
}

// The named error for an errno from creating or writing the file; fallback for the others.
PageWriteError FromErrno(int err, PageWriteError fallback) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return PageWriteError::FolderMissing;
        case EACCES:
        case EPERM:
        case EROFS:
            return PageWriteError::NotPermitted;
        case ENAMETOOLONG:
            return PageWriteError::NameTooLong;
        case ENOSPC:
#ifdef EDQUOT
        // Guarded because not every platform defines EDQUOT; a used-up quota is reported like a
        // full disk.
        case EDQUOT:
#endif
            return PageWriteError::DiskFull;
        default:
            return fallback;
    }
}

// A written file's failure as the page writer names it.
PageWriteError ErrorOf(const platform::ReplaceOutcome& outcome) {
    using Stage = platform::ReplaceOutcome::Stage;
    // The stage picks only the fallback: an errno that FromErrno names gives the same error
    // whether creating, writing or replacing failed.
    switch (outcome.stage) {
        case Stage::Done:
            return PageWriteError::None;
        case Stage::Create:
            return FromErrno(outcome.err, PageWriteError::CannotCreate);
        case Stage::Write:
            return FromErrno(outcome.err, PageWriteError::CannotWrite);
        case Stage::Replace:
            return FromErrno(outcome.err, PageWriteError::CannotReplace);
        case Stage::LinkToNothing:
            return PageWriteError::LinkToNothing;
    }
    return PageWriteError::CannotWrite;
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run.
std::string_view PageWriteErrorName(PageWriteError error) {
    switch (error) {
        case PageWriteError::None:
            return "no error";
        case PageWriteError::UnsupportedDepth:
            return "unsupported depth (16 or 24 bits per pixel)";
        case PageWriteError::TooLarge:
            return "picture too large for a page bitmap";
        case PageWriteError::OutOfMemory:
            return "out of memory";
        case PageWriteError::FolderMissing:
            return "cannot create the file: the folder is not there";
        case PageWriteError::NotPermitted:
            return "cannot create the file: permission denied";
        case PageWriteError::NameTooLong:
            return "cannot create the file: the name is too long";
        case PageWriteError::DiskFull:
            return "cannot write the file: the disk is full";
        case PageWriteError::CannotCreate:
            return "cannot create the file";
        case PageWriteError::CannotWrite:
            return "cannot write the file";
        case PageWriteError::CannotReplace:
            return "cannot replace the file";
        case PageWriteError::LinkToNothing:
            return "is a symbolic link to no file; not followed";
    }
    return "unknown error";
}

std::vector<std::uint8_t> EncodePageBitmap(const platform::Surface& surface, int depth,
                                           PageWriteError* error) {
    // Sets error only on failure; on success the caller's value is left as it was.
    const auto fail = [error](PageWriteError why) {
        if (error)
            *error = why;
        return std::vector<std::uint8_t>{};
    };
    if (depth != 16 && depth != 24)
        return fail(PageWriteError::UnsupportedDepth);
    // Must come before LayoutFor, whose 32-bit products are only known to fit for sides within
    // this limit.
    if (surface.Width() > kMaxPictureSide || surface.Height() > kMaxPictureSide)
        return fail(PageWriteError::TooLarge);
    const auto w = static_cast<std::uint32_t>(surface.Width());
    const auto h = static_cast<std::uint32_t>(surface.Height());
    const Layout layout = LayoutFor(w, h, depth);
    std::vector<std::uint8_t> bytes;
    try {
        // The zeros are needed: they become the row padding and the header fields PutHeaders
        // leaves out. Even a surface without pixels yields at least 54 bytes of headers, so an
        // empty result can only mean failure.
        bytes.assign(std::size_t{layout.dataOffset} + layout.imageSize, 0);
    } catch (const std::bad_alloc&) {
        return fail(PageWriteError::OutOfMemory);
    }
    PutHeaders(bytes.data(), w, h, depth, layout);
    if (depth == 16)
        PutPixels16(bytes.data() + layout.dataOffset, surface, layout.rowBytes);
    else
        PutPixels24(bytes.data() + layout.dataOffset, surface, layout.rowBytes);
    return bytes;
}

// Any depth other than 16 is treated as 24: the colour passes through with its top byte cleared.
platform::Color StoredColor(platform::Color color, int depth) {
    if (depth != 16)
        return color & 0x00FFFFFFu;
    // Adding 15, half of 31, before the division rounds to nearest. A channel of 200 keeps 25, and
    // (25 * 255 + 15) / 31 gives 206; 255 keeps 31 and comes back as 255.
    const auto widen = [](unsigned channel) { return ((channel >> 3) * 255 + 15) / 31; };
    return platform::Rgb(widen(platform::RedOf(color)), widen(platform::GreenOf(color)),
                         widen(platform::BlueOf(color)));
}

void StoreAtDepth(const platform::Surface& source, int depth, platform::Surface& target) {
    // A target of the right size is reused. A new one may start uninitialized because the loop
    // below writes every pixel.
    if (target.Width() != source.Width() || target.Height() != source.Height())
        target = platform::Surface::Uninitialized(source.Width(), source.Height());
    for (int y = 0; y < source.Height(); ++y) {
        const platform::Color* from = source.Row(y);
        platform::Color* to = target.Row(y);
        for (int x = 0; x < source.Width(); ++x)
            to[x] = StoredColor(from[x], depth);
    }
}

PageWriteError WritePageBitmap(const std::string& path, const platform::Surface& surface,
                               int depth) {
    PageWriteError error = PageWriteError::None;
    // The whole file is built in memory first, so a bad depth, an oversized picture or a lack of
    // memory returns before path is touched.
    const std::vector<std::uint8_t> bytes = EncodePageBitmap(surface, depth, &error);
    if (bytes.empty())
        return error;
    return ErrorOf(platform::ReplaceFileContents(path, bytes));
}

PageWriteError WritePageBitmapOutput(const std::string& path, const platform::Surface& surface,
                                     int depth) {
    PageWriteError error = PageWriteError::None;
    const std::vector<std::uint8_t> bytes = EncodePageBitmap(surface, depth, &error);
    if (bytes.empty())
        return error;
    // Unlike ReplaceFileContents, this call takes outputs that are not plain files, such as "-" or
    // a device.
    return ErrorOf(platform::WriteOutputFile(path, bytes));
}

}  // namespace imaging
