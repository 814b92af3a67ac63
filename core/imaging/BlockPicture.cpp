/*
 * Draws a picture from its encoded file, decoding only the part a draw needs. Both loaders keep
 * the file's bytes and choose the decoder: a null m_topRows means bitmap blocks, anything else is
 * called for the rows. Draw picks a pyramid level, finds the block of it the stretch reads,
 * decodes the pixels beneath and reduces them. That block and its reductions stay in the object
 * for later draws, so Draw changes shared state.
 */
#include "imaging/BlockPicture.h"

#include <algorithm>
#include <new>

#include "imaging/decoders/BmpPixels.h"

namespace imaging {

BlockPicture::BlockPicture(int width, int height, const BmpHeader& header, TopRowsDecode decode,
                           std::vector<std::uint8_t> file)
    : HeldPicture(width, height), m_bmp(header), m_topRows(decode), m_file(std::move(file)) {}

ImageError BlockPicture::LoadBmp(const BmpHeader& header, std::vector<std::uint8_t> file,
                                 std::unique_ptr<HeldPicture>& out) {
    // Passing null for the row decoder below is what sends Draw to DecodeBmpBlock.
    if (const ImageError e = CheckBmpPixels(file, header); e != ImageError::None)
        return e;
    return CatchOutOfMemory([&] {
        out.reset(new BlockPicture(header.width, header.height, header, nullptr, std::move(file)));
        return ImageError::None;
    });
}

ImageError BlockPicture::LoadTopRows(const TopRowsLayout& layout, TopRowsDecode decode,
                                     std::vector<std::uint8_t> file,
                                     std::unique_ptr<HeldPicture>& out) {
    // The bitmap header stays empty here, since Draw reads it only when there is no row decoder.
    return CatchOutOfMemory([&] {
        out.reset(new BlockPicture(layout.width, layout.height, {}, decode, std::move(file)));
        return ImageError::None;
    });
}

// Drawn as the whole picture draws from its pyramid level: the block of that level the stretch
// reads comes from the picture pixels beneath it, which start on a multiple of the level's
// reduction and end on one or at the picture's edge, so the reductions of those pixels alone are
// the very pixels of the whole picture's level there.
bool BlockPicture::Draw(platform::Surface& surface, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height, ImageError& error) {
    const int w = Width(), h = Height();
    const int level = ReductionPyramid::LevelFor(w, h, width, height);
    const std::int64_t den = std::int64_t{1} << level;
    // Rounded up, so a partial last column counts: 1001 pixels at level 2 give (1001 + 3) >> 2 =
    // 251.
    const int planeW = static_cast<int>((w + den - 1) >> level);
    const int planeH = static_cast<int>((h + den - 1) >> level);
    const SourceAxis sx{0, w, den};
    const SourceAxis sy{0, h, den};
    const PlaneRect block = SourceBlockFor(surface.Width(), surface.Height(), x, y, width, height,
                                           planeW, planeH, sx, sy);
    if (block.IsEmpty())
        return true;
    try {
        // A held block of the same level serves any block inside it without decoding again.
        if (m_lastLevel != level || !Holds(m_lastBlock, block)) {
            // Marked invalid first, so a decode that fails or throws leaves nothing a later draw
            // could match. The pyramid goes before the image it refers to, and both before the new
            // block is allocated.
            m_lastLevel = -1;
            m_lastPyramid.reset();
            m_lastImage = DecodedImage{};
            auto at = [level](int i, int extent) {
                return static_cast<int>(std::min<std::int64_t>(std::int64_t{i} << level, extent));
            };
            // Level pixels back to picture pixels, clipped at the edge: at level 2, column 251 of
            // a picture 1001 wide would be 1004 and becomes 1001.
            const PlaneRect pixels{at(block.x0, w), at(block.y0, h), at(block.x1, w),
                                   at(block.y1, h)};
            platform::Surface read(pixels.x1 - pixels.x0, pixels.y1 - pixels.y0);
            if (ImageError e = m_topRows != nullptr ? m_topRows(m_file, pixels, read)
                                                    : DecodeBmpBlock(m_file, m_bmp, pixels, read);
                e != ImageError::None) {
                error = e;
                return false;
            }
            m_lastImage.pixels = std::move(read);
            // Built only once the pixels are in m_lastImage, which it refers to; the level is set
            // last, when everything it vouches for is in place.
            m_lastPyramid = std::make_unique<ReductionPyramid>(m_lastImage);
            m_lastBlock = block;
            m_lastLevel = level;
        }
        int built = level;
        PixelPlane plane = m_lastPyramid->Plane(built);
        // Plane may change the level it is given; another level would not fit the block's
        // coordinates, so the draw fails instead.
        if (built != level) {
            error = ImageError::OutOfMemory;
            return false;
        }
        // Placed by m_lastBlock, not block: the held pixels may cover more than this draw asked
        // for.
        StretchPlane(surface, x, y, width, height,
                     WindowOfLevel(plane, m_lastBlock, planeW, planeH), sx, sy);
    } catch (const std::bad_alloc&) {
        error = ImageError::OutOfMemory;
        return false;
    }
    return true;
}

}  // namespace imaging
