/*
 * Reads the orientation tag from an EXIF block and turns stored pixels upright to match it. The
 * two halves meet only in the integer: ReadExifOrientation falls back to 1 on each failure, and
 * OrientUpright hands back the stored picture for 1. Otherwise it walks the upright surface and
 * asks SourceMap which stored pixel belongs at each place.
 */
#include "imaging/ExifOrientation.h"

#include <libexif/exif-data.h>

#include <memory>

namespace imaging {

namespace {

struct ExifDataDeleter {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// Where the stored pixel for upright position (x, y) lies, for a stored picture w × h.
struct SourceMap {
    int orientation;
    int w;
    int h;
    void operator()(int x, int y, int& sx, int& sy) const {
        switch (orientation) {
            case 2:
                sx = w - 1 - x, sy = y;
                break;
            case 3:
                sx = w - 1 - x, sy = h - 1 - y;
                break;
            case 4:
                sx = x, sy = h - 1 - y;
                break;
            case 5:
                sx = y, sy = x;
                break;
            case 6:
                // A quarter turn clockwise: with a stored 4 × 3 picture, upright (0, 0) reads
                // stored (0, 2), the bottom left corner, and upright (2, 0) reads stored (0, 0).
                sx = y, sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y, sy = h - 1 - x;
                break;
            case 8:
                sx = w - 1 - y, sy = x;
                break;
            default:
                sx = x, sy = y;
                break;
        }
    }
};

}  // namespace

int ReadExifOrientation(std::span<const std::uint8_t> app1) {
    static constexpr std::uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    if (app1.size() < sizeof kExifHeader)
        return 1;
    for (std::size_t i = 0; i < sizeof kExifHeader; ++i) {
        if (app1[i] != kExifHeader[i])
            return 1;
    }
    std::unique_ptr<ExifData, ExifDataDeleter> data(exif_data_new());
    if (!data)
        return 1;
    // Maker notes are vendor blobs we never read; parsing them only costs time and risk.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_option(data.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
    exif_data_load_data(data.get(), app1.data(), static_cast<unsigned int>(app1.size()));
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // exif_get_short reads two bytes without checking a length, so the format and size are settled
    // first. The entry belongs to data and lives no longer than it.
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 ||
        entry->data == nullptr || entry->size < 2) {
        return 1;
    }
    int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? value : 1;
}

platform::Surface OrientUpright(const platform::Surface& stored, int orientation) {
    if (orientation < 2 || orientation > 8 || stored.IsEmpty())
        return stored;
    const int w = stored.Width();
    const int h = stored.Height();
    // w and h stay the stored sizes. For 5–8 the upright x runs below h and y below w, which keeps
    // SourceMap's results inside the stored picture.
    const bool swaps = orientation >= 5;
    platform::Surface upright(swaps ? h : w, swaps ? w : h);
    const SourceMap source{orientation, w, h};
    for (int y = 0; y < upright.Height(); ++y) {
        platform::Color* row = upright.Row(y);
        for (int x = 0; x < upright.Width(); ++x) {
            int sx = 0;
            int sy = 0;
            source(x, y, sx, sy);
            row[x] = stored.Row(sy)[sx];
        }
    }
    return upright;
}

}  // namespace imaging
