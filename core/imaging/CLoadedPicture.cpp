#include "imaging/CLoadedPicture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <new>
#include <span>
#include <vector>

#include "imaging/PictureDecoder.h"
#include "imaging/ReductionPyramid.h"
#include "imaging/Resample.h"

namespace imaging {

namespace {
constexpr std::int32_t kHimetricPerInch = 2540;
}  // namespace

// The decoded pixels, held once, and the reductions made from them on first need.
class PictureData {
  public:
    explicit PictureData(DecodedImage decoded) : image(std::move(decoded)), pyramid(image) {}
    PictureData(const PictureData&) = delete;
    PictureData& operator=(const PictureData&) = delete;

    DecodedImage image;
    ReductionPyramid pyramid;  // refers to image
};

CLoadedPicture::CLoadedPicture() = default;

CLoadedPicture::~CLoadedPicture() {
    FreePicture();
}

void CLoadedPicture::FreePicture() {
    m_pPicture.reset();
}

bool CLoadedPicture::LoadFromFile(const std::string& path) {
    FreePicture();
    m_nLastError = ImageError::FileOpen;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff length = file.tellg();
    if (length < 0 ||
        static_cast<std::uint64_t>(length) > std::numeric_limits<std::uint32_t>::max())
        return false;
    if (length == 0) {
        m_nLastError = ImageError::Empty;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        m_nLastError = ImageError::OutOfMemory;
        return false;
    }
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), length);
    // A file that shrank while being read hands on only what was read.
    const std::streamsize got = file.gcount();
    if (got <= 0)
        return false;
    return LoadFromMemory(bytes.data(), static_cast<std::uint32_t>(got));
}

bool CLoadedPicture::LoadFromMemory(const std::uint8_t* data, std::uint32_t count) {
    FreePicture();
    if (data == nullptr || count == 0) {
        m_nLastError = ImageError::Empty;
        return false;
    }
    try {
        DecodeResult result = DecodePicture(std::span<const std::uint8_t>(data, count));
        if (!result.ok()) {
            m_nLastError = result.error;
            return false;
        }
        return LoadFromDecoded(std::move(result.image));
    } catch (const std::bad_alloc&) {
        m_nLastError = ImageError::OutOfMemory;
        return false;
    }
}

bool CLoadedPicture::LoadFromDecoded(DecodedImage image) {
    FreePicture();
    if (image.pixels.IsEmpty()) {
        m_nLastError = ImageError::DimensionsZero;
        return false;
    }
    const int w = image.pixels.Width(), h = image.pixels.Height();
    if (w > kMaxPictureSide || h > kMaxPictureSide ||
        static_cast<std::int64_t>(w) * h > kMaxPicturePixels) {
        m_nLastError = ImageError::DimensionsTooLarge;
        return false;
    }
    // A mask that marks nothing (or does not fit the picture) is dropped: opaque drawing is faster.
    const std::size_t count = image.pixels.Pixels().size();
    if (image.transparent.size() != count ||
        std::none_of(image.transparent.begin(), image.transparent.end(),
                     [](std::uint8_t t) { return t != 0; }))
        image.transparent = {};
    try {
        m_pPicture = std::make_unique<PictureData>(std::move(image));
    } catch (const std::bad_alloc&) {
        m_nLastError = ImageError::OutOfMemory;
        return false;
    }
    m_nLastError = ImageError::None;
    return true;
}

std::int32_t CLoadedPicture::NaturalWidth() const {
    if (IsEmpty())
        return 0;
    return MulDiv(m_pPicture->image.pixels.Width(), kHimetricPerInch, kLogPixels);
}

std::int32_t CLoadedPicture::NaturalHeight() const {
    if (IsEmpty())
        return 0;
    return MulDiv(m_pPicture->image.pixels.Height(), kHimetricPerInch, kLogPixels);
}

PixelSize CLoadedPicture::GetPixelSize(const platform::Surface& /*surface*/) const {
    if (IsEmpty())
        return {};
    return {MulDiv(NaturalWidth(), kLogPixels, kHimetricPerInch),
            MulDiv(NaturalHeight(), kLogPixels, kHimetricPerInch)};
}

namespace {
// The product truncated toward zero, or nothing when it does not fit a 32-bit extent.
bool ScaledExtent(std::int32_t size, double scale, std::int32_t& out) {
    const double v = size * scale;
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}
}  // namespace

bool CLoadedPicture::DrawScaled(platform::Surface& surface, std::int32_t x, std::int32_t y,
                                double scale) const {
    if (IsEmpty())
        return false;
    const PixelSize size = GetPixelSize(surface);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!ScaledExtent(size.cx, scale, width) || !ScaledExtent(size.cy, scale, height))
        return false;
    return DrawInRect(surface, x, y, width, height);
}

bool CLoadedPicture::DrawInRect(platform::Surface& surface, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t height) const {
    if (IsEmpty() || width < 0 || height < 0)
        return false;
    if (width > kMaxStretchExtent || height > kMaxStretchExtent)
        return false;
    if (width == 0 || height == 0)
        return true;
    const platform::Surface& pixels = m_pPicture->image.pixels;
    int level = ReductionPyramid::LevelFor(pixels.Width(), pixels.Height(), width, height);
    try {
        const PixelPlane plane = m_pPicture->pyramid.Plane(level);
        const std::int64_t den = std::int64_t{1} << level;
        StretchPlane(surface, x, y, width, height, plane, SourceAxis{0, pixels.Width(), den},
                     SourceAxis{0, pixels.Height(), den});
    } catch (const std::bad_alloc&) {
        return false;  // a paint handler must not throw; the surface keeps what it had drawn
    }
    return true;
}

}  // namespace imaging
