// GIF through giflib: the first frame composed onto the logical screen, which gives the size.
//
// Policy: screen pixels the first frame leaves uncovered, and its transparent pixels, are
// transparent (black beneath the mask). A frame reaching past the screen is clipped. Colour
// indexes past the colour map are black. A first frame without any colour map, without a size,
// or whose pixel data ends or breaks before its last row is refused. Nothing after the first
// frame is read, so damage there does not matter.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/decoders/PictureDecoder.h"

namespace imaging {

namespace {

struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int count) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    if (count <= 0)
        return 0;
    const std::size_t n =
        std::min(static_cast<std::size_t>(count), reader->bytes.size() - reader->pos);
    if (n > 0)
        std::memcpy(out, reader->bytes.data() + reader->pos, n);
    reader->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

ImageError CheckSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        return ImageError::DimensionsZero;
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
        return ImageError::DimensionsTooLarge;
    }
    return ImageError::None;
}

// Reads one extension; a graphic control block sets the transparent index (the last one wins).
bool ReadExtension(GifFileType* gif, int& transparentIndex) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
            transparentIndex = control.TransparentColor;
        }
    }
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

// Advances to the first image descriptor and reads it.
ImageError FindFirstFrame(GifFileType* gif, int& transparentIndex) {
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return ImageError::GifCorrupt;
        switch (type) {
            case IMAGE_DESC_RECORD_TYPE:
                if (DGifGetImageDesc(gif) == GIF_OK)
                    return ImageError::None;
                // The size is read before the colour map and the code size that can fail; a
                // hostile size is the better reason to give.
                if (CheckSize(gif->Image.Width, gif->Image.Height) ==
                    ImageError::DimensionsTooLarge) {
                    return ImageError::DimensionsTooLarge;
                }
                return ImageError::GifCorrupt;
            case EXTENSION_RECORD_TYPE:
                if (!ReadExtension(gif, transparentIndex))
                    return ImageError::GifCorrupt;
                break;
            case TERMINATE_RECORD_TYPE:
                return ImageError::GifNoFrames;
            default:
                return ImageError::GifCorrupt;
        }
    }
}

std::array<platform::Color, 256> PaletteOf(const ColorMapObject& map) {
    std::array<platform::Color, 256> palette{};
    const int count = std::clamp(map.ColorCount, 0, 256);
    for (int i = 0; i < count; ++i) {
        const GifColorType& c = map.Colors[i];
        palette[static_cast<std::size_t>(i)] = platform::Rgb(c.Red, c.Green, c.Blue);
    }
    return palette;
}

// The frame rows in the order the file stores them: four passes when interlaced.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            order.push_back(y);
    }
    return order;
}

ImageError DrawFrame(GifFileType* gif, int transparentIndex, DecodedImage& out) {
    const GifImageDesc& frame = gif->Image;
    if (ImageError size = CheckSize(frame.Width, frame.Height); size != ImageError::None) {
        return size;
    }
    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (map == nullptr)
        return ImageError::GifNoColorMap;
    const auto palette = PaletteOf(*map);
    const int screenWidth = out.pixels.Width();
    const int screenHeight = out.pixels.Height();
    const int left = std::min(frame.Left, screenWidth);
    const int right = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{frame.Left} + frame.Width, screenWidth));
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    for (int row : RowOrder(frame.Height, frame.Interlace)) {
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
            return ImageError::GifCorrupt;
        const std::int64_t y = std::int64_t{frame.Top} + row;
        if (y >= screenHeight)
            continue;
        platform::Color* pixels = out.pixels.Row(static_cast<int>(y));
        std::uint8_t* mask = out.transparent.data() + y * screenWidth;
        for (int x = left; x < right; ++x) {
            const GifPixelType index = line[static_cast<std::size_t>(x - frame.Left)];
            if (index == transparentIndex)
                continue;
            pixels[x] = palette[index];
            mask[x] = 0;
        }
    }
    return ImageError::None;
}

ImageError RunDecode(GifFileType* gif, DecodedImage& out) {
    if (ImageError size = CheckSize(gif->SWidth, gif->SHeight); size != ImageError::None) {
        return size;
    }
    int transparentIndex = NO_TRANSPARENT_COLOR;
    if (ImageError found = FindFirstFrame(gif, transparentIndex); found != ImageError::None) {
        return found;
    }
    out.pixels = platform::Surface(gif->SWidth, gif->SHeight);
    out.transparent.assign(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 1);
    if (ImageError drawn = DrawFrame(gif, transparentIndex, out); drawn != ImageError::None) {
        return drawn;
    }
    if (std::none_of(out.transparent.begin(), out.transparent.end(),
                     [](std::uint8_t t) { return t != 0; })) {
        out.transparent.clear();
    }
    return ImageError::None;
}

}  // namespace

DecodeResult DecodeGif(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    result.error = CatchOutOfMemory([&] {
        MemoryReader reader{bytes};
        int error = 0;
        GifHandle gif(DGifOpen(&reader, ReadFromMemory, &error));
        if (!gif)
            return error == D_GIF_ERR_NOT_ENOUGH_MEM ? ImageError::OutOfMemory
                                                     : ImageError::GifCorrupt;
        return RunDecode(gif.get(), result.image);
    });
    if (!result.ok())
        result.image = DecodedImage{};
    return result;
}

}  // namespace imaging
