/*
 * Builds an icon file's bytes in memory, low byte first throughout. EncodeIcon encodes the images
 * before it writes the directory, because each directory entry states its image's length and
 * offset; the image data then follows in directory order. EncodeImage lays out one image as
 * header, palette, colour rows and mask rows.
 */
#include "tools/art/IconFile.h"

namespace art {
namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Rows of an n-bit bitmap are padded to whole 32-bit words.
std::size_t RowBytes(int width, int bits) {
    // Sixteen pixels at 4 bits make 64 bits, so 8 bytes; at 1 bit they still take 4 bytes, though
    // 2 would hold them.
    return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

std::vector<std::uint8_t> EncodeImage(const IconImage& img) {
    const int n = img.size;
    const std::size_t xorRow = RowBytes(n, 4), andRow = RowBytes(n, 1);
    std::vector<std::uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(n));
    Put32(out, static_cast<std::uint32_t>(n * 2));  // colour bitmap and mask, stacked
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>((xorRow + andRow) * n));
    // Resolution and colour counts stay zero; for a 4-bit bitmap that means the full 16-entry
    // palette, which must therefore follow.
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    // Transparent pixels are written as index 0, so they are black only if the caller keeps black
    // in palette entry 0.
    for (platform::Color c : img.palette) {
        out.push_back(static_cast<std::uint8_t>(platform::BlueOf(c)));
        out.push_back(static_cast<std::uint8_t>(platform::GreenOf(c)));
        out.push_back(static_cast<std::uint8_t>(platform::RedOf(c)));
        out.push_back(0);
    }
    // Bitmap rows are stored bottom row first while index runs top row first, hence the downward
    // count here and for the mask.
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(xorRow, 0);
        for (int x = 0; x < n; ++x) {
            std::size_t i = static_cast<std::size_t>(y * n + x);
            // Transparent pixels are black in the colour bitmap, so the screen shows through.
            std::uint8_t v = img.transparent[i] ? 0 : (img.index[i] & 0x0F);
            // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
            row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? v << 4 : v);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(andRow, 0);
        for (int x = 0; x < n; ++x)
            if (img.transparent[static_cast<std::size_t>(y * n + x)])
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeIcon(const std::vector<IconImage>& images) {
    std::vector<std::uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);  // icon, not cursor
    Put16(out, static_cast<unsigned>(images.size()));
    std::vector<std::vector<std::uint8_t>> encoded;
    for (const IconImage& img : images)
        encoded.push_back(EncodeImage(img));
    // Image data starts after the 6-byte header and 16 bytes per entry, so with two images the
    // first offset is 38.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(images[i].size));
        out.push_back(static_cast<std::uint8_t>(images[i].size));
        out.push_back(16);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 4);
        Put32(out, static_cast<std::uint32_t>(encoded[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(encoded[i].size());
    }
    for (const auto& e : encoded)
        out.insert(out.end(), e.begin(), e.end());
    return out;
}

}  // namespace art
