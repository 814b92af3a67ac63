#include "imaging/CLoadedPicture.h"

#include <algorithm>
#include <new>
#include <span>
#include <vector>

#include "imaging/BlockPicture.h"
#include "imaging/HeldPicture.h"
#include "imaging/JpegLevelPicture.h"
#include "imaging/PictureFile.h"
#include "imaging/WholePicture.h"
#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/PictureDecoder.h"

namespace imaging {

namespace {
constexpr std::int32_t kHimetricPerInch = 2540;

// An uncompressed bitmap, whose rows lie at known offsets: any block of it is read alone. Anything
// else (run-length data, a header the reader refuses) goes to the whole decode, and its verdict.
bool ReadsBmpBlocks(std::span<const std::uint8_t> bytes, BmpHeader& header) {
    if (SniffPictureFormat(bytes) != PictureFormat::Bmp)
        return false;
    const BmpHeaderResult parsed = ParseBmpHeader(bytes);
    if (parsed.error != ImageError::None || parsed.header.layout == BmpLayout::Rle8 ||
        parsed.header.layout == BmpLayout::Rle4)
        return false;
    header = parsed.header;
    return true;
}

// A picture decoded whole, checked against the limits.
ImageError HoldDecoded(DecodedImage image, std::unique_ptr<HeldPicture>& out) {
    if (image.pixels.IsEmpty())
        return ImageError::DimensionsZero;
    const int w = image.pixels.Width(), h = image.pixels.Height();
    if (w > kMaxPictureSide || h > kMaxPictureSide ||
        static_cast<std::int64_t>(w) * h > kMaxPicturePixels)
        return ImageError::DimensionsTooLarge;
    // A mask that marks nothing (or does not fit the picture) is dropped: opaque drawing is faster.
    const std::size_t count = image.pixels.Pixels().size();
    if (image.transparent.size() != count ||
        std::none_of(image.transparent.begin(), image.transparent.end(),
                     [](std::uint8_t t) { return t != 0; }))
        image.transparent = {};
    return CatchOutOfMemory([&] {
        out = std::make_unique<WholePicture>(std::move(image));
        return ImageError::None;
    });
}

}  // namespace

CLoadedPicture::CLoadedPicture() = default;

CLoadedPicture::~CLoadedPicture() {
    FreePicture();
}

void CLoadedPicture::FreePicture() {
    m_pPicture.reset();
}

bool CLoadedPicture::LoadFromFile(const std::string& path) {
    FreePicture();
    std::vector<std::uint8_t> bytes;
    m_lastError = ReadPictureFile(path, bytes);
    if (m_lastError != ImageError::None)
        return false;
    return Hold(bytes, &bytes);
}

bool CLoadedPicture::LoadFromMemory(const std::uint8_t* data, std::uint32_t count) {
    FreePicture();
    if (data == nullptr || count == 0) {
        m_lastError = ImageError::Empty;
        return false;
    }
    return Hold({data, count}, nullptr);
}

bool CLoadedPicture::LoadFromDecoded(DecodedImage image) {
    FreePicture();
    m_lastError = HoldDecoded(std::move(image), m_pPicture);
    return m_lastError == ImageError::None;
}

// The one choice of form: a JPEG at its DCT scales; drawn a few times, an uncompressed bitmap or
// a picture whose rows decode from the top by blocks; anything else decoded whole.
bool CLoadedPicture::Hold(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>* file) {
    // The bytes for a form that keeps them: the caller's own, else a copy.
    auto keep = [&] {
        return file != nullptr ? std::move(*file)
                               : std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    m_lastError = CatchOutOfMemory([&] {
        if (SniffPictureFormat(bytes) == PictureFormat::Jpeg)
            return JpegLevelPicture::Load(keep(), m_decodeOnDraw, m_pPicture);
        if (m_decodeOnDraw) {
            if (BmpHeader header; ReadsBmpBlocks(bytes, header))
                return BlockPicture::LoadBmp(header, keep(), m_pPicture);
            TopRowsLayout layout;
            const PictureCodec* codec = CodecFor(bytes);
            if (codec != nullptr && codec->readsTopRows != nullptr &&
                codec->readsTopRows(bytes, layout))
                return BlockPicture::LoadTopRows(layout, codec->decodeTopRows, keep(), m_pPicture);
        }
        DecodeResult result = DecodePicture(bytes);
        if (!result.ok())
            return result.error;
        return HoldDecoded(std::move(result.image), m_pPicture);
    });
    if (m_lastError != ImageError::None)
        m_pPicture.reset();
    return m_lastError == ImageError::None;
}

void CLoadedPicture::SetLevelGateForTests(
    std::function<void(int level, const std::atomic<bool>& cancel)> gate) {
    JpegLevelPicture::SetLevelGateForTests(std::move(gate));
}

bool CLoadedPicture::IsLoading() const {
    return !IsEmpty() && m_pPicture->IsLoading();
}

ImageError CLoadedPicture::FinishLoading() {
    return IsEmpty() ? ImageError::None : m_pPicture->FinishLoading();
}

std::int32_t CLoadedPicture::NaturalWidth() const {
    if (IsEmpty())
        return 0;
    return MulDiv(m_pPicture->Width(), kHimetricPerInch, kLogPixels);
}

std::int32_t CLoadedPicture::NaturalHeight() const {
    if (IsEmpty())
        return 0;
    return MulDiv(m_pPicture->Height(), kHimetricPerInch, kLogPixels);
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
    return m_pPicture->Draw(surface, x, y, width, height, m_lastError);
}

}  // namespace imaging
