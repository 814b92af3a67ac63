/*
 * Reads the orientation tag of a photograph through libexif and maps pixels and blocks between the
 * stored and the upright picture. SourceMap gives the stored position of one upright pixel and
 * serves the block functions; Walk expresses the same mapping as a start and two steps for the
 * fast pixel copy. The two must agree for every orientation, as must the axis tests
 * ReversesUprightX and ReversesUprightY.
 */
#include "imaging/decoders/ExifOrientation.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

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
        // Orientation 6 with a stored picture of 4 × 3: upright (0, 0) comes from stored (0, 2),
        // the bottom left pixel, and upright (2, 3) from stored (3, 0), the top right one.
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
    // The options steer the load, so they have to be set before it.
    exif_data_load_data(data.get(), app1.data(), static_cast<unsigned int>(app1.size()));
    // The entry still belongs to data and must not be freed here. Its format and size are tested
    // before two bytes are read from it.
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 ||
        entry->data == nullptr || entry->size < 2) {
        return 1;
    }
    // The byte order comes from the EXIF data itself: bytes 00 06 are 6 in big-endian order but
    // 1536 in little-endian, which would fall back to 1.
    int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? value : 1;
}

int ReadTiffOrientation(std::span<const std::uint8_t> exif) {
    static constexpr std::uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    if (exif.size() >= sizeof kExifHeader &&
        std::equal(kExifHeader, std::end(kExifHeader), exif.begin()))
        return ReadExifOrientation(exif);
    // ReadExifOrientation refuses data without the prefix, so bare TIFF data is copied behind one.
    std::vector<std::uint8_t> app1(kExifHeader, std::end(kExifHeader));
    app1.insert(app1.end(), exif.begin(), exif.end());
    return ReadExifOrientation(app1);
}

namespace {

// Stored element of upright pixel (x, y): first + x·stepX + y·stepY, for a stored picture w × h.
struct Walk {
    std::ptrdiff_t first = 0;
    std::ptrdiff_t stepX = 1;
    std::ptrdiff_t stepY = 0;
};

// Here first is the stored index of upright (0, 0), and the steps are how far that index moves per
// upright x and y. Orientation 6 with w = 4, h = 3 gives {8, -4, 1}: upright (1, 0) is element 4,
// the start of stored row 1, as SourceMap also says.
Walk WalkOf(int orientation, std::ptrdiff_t w, std::ptrdiff_t h) {
    switch (orientation) {
        case 2:
            return {w - 1, -1, w};
        case 3:
            return {(h - 1) * w + w - 1, -1, -w};
        case 4:
            return {(h - 1) * w, 1, -w};
        case 5:
            return {0, w, 1};
        case 6:
            return {(h - 1) * w, -w, 1};
        case 7:
            return {(h - 1) * w + w - 1, -w, -1};
        case 8:
            return {w - 1, w, -1};
        default:
            return {0, 1, w};
    }
}

// The two quarter turns undo each other; the other orientations undo themselves.
int Inverse(int orientation) {
    return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}

// Maps two opposite corner pixels and sorts them, since a turn may swap their order. x1 and y1 are
// exclusive, hence the −1 before and +1 after. For orientation 6 with w = 4, h = 3, the block {0,
// 0, 2, 1} maps its corners to (0, 2) and (0, 1), giving {0, 1, 1, 3}.
PlaneRect MapBlock(const PlaneRect& r, int w, int h, int orientation) {
    if (r.IsEmpty())
        return {};
    const SourceMap map{orientation, w, h};
    int ax = 0, ay = 0, bx = 0, by = 0;
    map(r.x0, r.y0, ax, ay);
    map(r.x1 - 1, r.y1 - 1, bx, by);
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1};
}

}  // namespace

void OrientPixels(const std::uint32_t* stored, int w, int h, int orientation,
                  std::uint32_t* upright) {
    const bool swaps = SwapsAxes(orientation);
    const int uw = swaps ? h : w;
    const int uh = swaps ? w : h;
    const Walk walk = WalkOf(orientation, w, h);
    // In a quarter turn each step in x jumps a whole stored row, so a tile keeps the inner loops
    // to at most 64 such rows at a time.
    constexpr int kTile = 64;
    for (int ty = 0; ty < uh; ty += kTile) {
        const int yEnd = std::min(uh, ty + kTile);
        for (int tx = 0; tx < uw; tx += kTile) {
            const int xEnd = std::min(uw, tx + kTile);
            for (int y = ty; y < yEnd; ++y) {
                std::uint32_t* out = upright + static_cast<std::ptrdiff_t>(y) * uw;
                const std::uint32_t* in = stored + walk.first + y * walk.stepY;
                for (int x = tx; x < xEnd; ++x)
                    out[x] = in[x * walk.stepX];
            }
        }
    }
}

platform::Surface OrientUpright(const platform::Surface& stored, int orientation) {
    if (orientation < 2 || orientation > 8 || stored.IsEmpty())
        return stored;
    const int w = stored.Width();
    const int h = stored.Height();
    const bool swaps = SwapsAxes(orientation);
    // Needs no initial fill because OrientPixels writes every upright pixel. Both surfaces are
    // passed as one block from Row(0), so their rows must follow each other without gaps.
    platform::Surface upright = platform::Surface::Uninitialized(swaps ? h : w, swaps ? w : h);
    OrientPixels(stored.Row(0), w, h, orientation, upright.Row(0));
    return upright;
}

// True where SourceMap subtracts x, whichever stored axis that lands on; the y test below does the
// same for y.
bool ReversesUprightX(int orientation) {
    return orientation == 2 || orientation == 3 || orientation == 6 || orientation == 7;
}

bool ReversesUprightY(int orientation) {
    return orientation == 3 || orientation == 4 || orientation == 7 || orientation == 8;
}

PlaneRect StoredBlockOf(const PlaneRect& upright, int w, int h, int orientation) {
    return MapBlock(upright, w, h, orientation);
}

// Runs the mapping backwards: the upright picture takes the stored one's place, so its size is
// passed, swapped for 5–8, with the inverse orientation.
PlaneRect UprightBlockOf(const PlaneRect& stored, int w, int h, int orientation) {
    const bool swaps = SwapsAxes(orientation);
    return MapBlock(stored, swaps ? h : w, swaps ? w : h, Inverse(orientation));
}

}  // namespace imaging
