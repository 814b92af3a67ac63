#pragma once
// A picture kept as its file and read a block at a time on draw: an uncompressed bitmap, whose
// rows lie at known offsets, or a picture whose rows decode in turn from the top (a PNG without
// interlacing, a still WebP). The block of the pyramid level a draw reads comes from the picture
// pixels beneath it, widened to whole level pixels, so it is the whole pyramid's pixels there.
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/DecodedImage.h"
#include "imaging/HeldPicture.h"
#include "imaging/ReductionPyramid.h"
#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/PictureDecoder.h"

namespace imaging {

class BlockPicture final : public HeldPicture {
  public:
    // Refused as the whole decode refuses the bitmap, before anything is held.
    static ImageError LoadBmp(const BmpHeader& header, std::vector<std::uint8_t> file,
                              std::unique_ptr<HeldPicture>& out);
    static ImageError LoadTopRows(const TopRowsLayout& layout, TopRowsDecode decode,
                                  std::vector<std::uint8_t> file,
                                  std::unique_ptr<HeldPicture>& out);

    bool Draw(platform::Surface& surface, std::int32_t x, std::int32_t y, std::int32_t width,
              std::int32_t height, ImageError& error) override;

  private:
    BlockPicture(int width, int height, const BmpHeader& header, TopRowsDecode decode,
                 std::vector<std::uint8_t> file);

    BmpHeader m_bmp;
    TopRowsDecode m_topRows = nullptr;  // set: rows decode in turn, else an uncompressed bitmap
    std::vector<std::uint8_t> m_file;
    // The block read last, with the reductions of it: m_lastBlock is where its level m_lastLevel
    // lies in that level of the whole picture. The pages of a skin mostly show the same part.
    DecodedImage m_lastImage;
    std::unique_ptr<ReductionPyramid> m_lastPyramid;  // refers to m_lastImage
    PlaneRect m_lastBlock;
    int m_lastLevel = -1;
};

}  // namespace imaging
