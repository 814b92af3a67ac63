#include "imaging/CLoadedPicture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <mutex>
#include <new>
#include <span>
#include <system_error>
#include <vector>

#include "imaging/PictureFile.h"
#include "imaging/ReductionPyramid.h"
#include "imaging/Resample.h"
#include "imaging/StretchTaps.h"
#include "imaging/decoders/ArrivingBytes.h"
#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/BmpPixels.h"
#include "imaging/decoders/ExifOrientation.h"
#include "imaging/decoders/JpegBlocks.h"
#include "imaging/decoders/PictureDecoder.h"

namespace imaging {

namespace {
constexpr std::int32_t kHimetricPerInch = 2540;

bool IsJpeg(std::span<const std::uint8_t> bytes) {
    return SniffPictureFormat(bytes) == PictureFormat::Jpeg;
}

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

bool Holds(const PlaneRect& outer, const PlaneRect& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
           outer.y1 >= inner.y1;
}

// The stored block, decoded by `decode` into its argument, turned upright; `out`'s room is
// handed to the decoder.
template <typename Decode>
ImageError Upright(const JpegLayout& layout, int level, RgbxBlock& out, Decode&& decode) {
    const int k = 1 << level;
    RgbxBlock stored;
    stored.pixels.swap(out.pixels);
    out = RgbxBlock{};
    if (ImageError e = decode(stored); e != ImageError::None)
        return e;
    if (layout.orientation == 1) {
        out = std::move(stored);
        return ImageError::None;
    }
    const ImageError error = CatchOutOfMemory([&] {
        const int sw = (layout.width + k - 1) / k;
        const int sh = (layout.height + k - 1) / k;
        out.rect = UprightBlockOf(stored.rect, sw, sh, layout.orientation);
        out.pixels.resize(stored.pixels.size());
        OrientPixels(stored.pixels.data(), stored.Width(), stored.Height(), layout.orientation,
                     out.pixels.data());
        return ImageError::None;
    });
    if (error != ImageError::None)
        out = RgbxBlock{};
    return error;
}

// The stored block `want` of the picture reduced 1/2^level (all of it when empty), turned upright.
ImageError DecodeUprightBlock(std::span<const std::uint8_t> bytes, const JpegLayout& layout,
                              int level, const PlaneRect& want, RgbxBlock& out,
                              const std::atomic<bool>* cancel = nullptr) {
    return Upright(layout, level, out, [&](RgbxBlock& stored) {
        return DecodeJpegBlock(bytes, 1 << level, want, stored, nullptr, cancel);
    });
}

// The whole level, from a sequential copy as it is written.
ImageError DecodeUprightLevel(const ArrivingBytes& bytes, const JpegLayout& layout, int level,
                              RgbxBlock& out, const std::atomic<bool>* cancel = nullptr) {
    return Upright(layout, level, out, [&](RgbxBlock& stored) {
        return DecodeJpegBlock(bytes, 1 << level, stored, cancel);
    });
}

// The pages of a fresh buffer cost the whole decode's time again when the decoder first writes
// them; touched beforehand on another core, they are off the way.
void MakeReady(RgbxBlock& block, std::size_t count) {
    try {
        block.pixels.resize(count);
        platform::PreferHugePages(block.pixels.data(), count * sizeof(std::uint32_t));
        constexpr std::size_t kPage = 4096 / sizeof(std::uint32_t);
        for (std::size_t i = 0; i < count; i += kPage)
            block.pixels[i] = 0;
    } catch (const std::bad_alloc&) {
        block = RgbxBlock{};  // the decoder will ask for it, and say so
    }
}

}  // namespace

// A JPEG is drawn from the decoder's own reductions (its DCT scales), every other picture from
// its decoded pixels and the 2× reductions made from them on first need.
class PictureData {
  public:
    explicit PictureData(DecodedImage decoded)
        : width(decoded.pixels.Width()),
          height(decoded.pixels.Height()),
          image(std::move(decoded)),
          pyramid(std::make_unique<ReductionPyramid>(image)) {}
    PictureData(const JpegLayout& jpegLayout, int uprightWidth, int uprightHeight)
        : width(uprightWidth), height(uprightHeight), jpeg(true), layout(jpegLayout) {}
    PictureData(const BmpHeader& header, std::vector<std::uint8_t> file)
        : width(header.width),
          height(header.height),
          bmpBlocks(true),
          bmp(header),
          bytes(std::move(file)) {}
    PictureData(const TopRowsLayout& layout, TopRowsDecode decode, std::vector<std::uint8_t> file)
        : width(layout.width),
          height(layout.height),
          bmpBlocks(true),
          topRows(decode),
          bytes(std::move(file)) {}
    PictureData(const PictureData&) = delete;
    PictureData& operator=(const PictureData&) = delete;
    // Levels still decoding are stopped: a picture chosen again need not wait for them.
    ~PictureData() { StopLevels(); }

    void StopLevels() {
        cancel.store(true, std::memory_order_relaxed);
        for (std::future<ImageError>& level : pending)
            if (level.valid())
                level.wait();
        if (writing.valid())
            writing.wait();
    }
    // The level's pixels, waited for when a worker still decodes them.
    ImageError AwaitLevel(int level) {
        const auto i = static_cast<std::size_t>(level);
        if (pending[i].valid())
            failed[i] = pending[i].get();
        return failed[i];
    }
    bool LevelPending(int level) const {
        const std::future<ImageError>& work = pending[static_cast<std::size_t>(level)];
        return work.valid() && work.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    }

    int width = 0;  // upright
    int height = 0;

    DecodedImage image;
    std::unique_ptr<ReductionPyramid> pyramid;  // refers to image

    bool jpeg = false;
    JpegLayout layout;
    // An uncompressed bitmap, or a picture whose rows decode in turn (topRows), read a block at
    // a time on draw.
    bool bmpBlocks = false;
    BmpHeader bmp;
    TopRowsDecode topRows = nullptr;
    std::vector<std::uint8_t> bytes;  // the file, when blocks are decoded on draw
    // Upright levels 1/1, 1/2, 1/4 and 1/8, when decoded whole.
    std::array<RgbxBlock, kJpegLevels> levels;
    // What the workers decode the levels from: the file, or its sequential copy as it is written.
    std::vector<std::uint8_t> source;
    std::shared_ptr<ArrivingBytes> arriving;
    std::future<void> writing;
    std::atomic<bool> uncopied{false};  // no exact copy: the levels decode the file
    std::mutex uncopiedTurn;            // one at a time, then
    std::array<std::future<ImageError>, kJpegLevels> pending;  // levels still on a worker
    std::array<ImageError, kJpegLevels> failed{};              // why a worker's level failed
    std::atomic<bool> cancel{false};
    // The block decoded last on draw, upright, of level lastLevel: the pages of a skin mostly
    // show the same part of the picture.
    RgbxBlock last;
    int lastLevel = -1;
    // A bitmap's block read last, with the reductions of it: lastBlock is where its level
    // lastLevel lies in that level of the whole picture.
    DecodedImage lastImage;
    std::unique_ptr<ReductionPyramid> lastPyramid;  // refers to lastImage
    PlaneRect lastBlock;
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
    std::vector<std::uint8_t> bytes;
    m_lastError = ReadPictureFile(path, bytes);
    if (m_lastError != ImageError::None)
        return false;
    if (IsJpeg(bytes))
        return LoadJpeg(std::move(bytes));
    if (BmpHeader header; m_decodeOnDraw && ReadsBmpBlocks(bytes, header))
        return LoadBmpBlocks(header, std::move(bytes));
    if (TopRowsLayout layout; m_decodeOnDraw) {
        if (const PictureCodec* codec = CodecFor(bytes); codec != nullptr &&
                                                         codec->readsTopRows != nullptr &&
                                                         codec->readsTopRows(bytes, layout))
            return LoadTopRows(layout, codec->decodeTopRows, std::move(bytes));
    }
    return LoadFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

bool CLoadedPicture::LoadFromMemory(const std::uint8_t* data, std::uint32_t count) {
    FreePicture();
    if (data == nullptr || count == 0) {
        m_lastError = ImageError::Empty;
        return false;
    }
    try {
        const std::span<const std::uint8_t> bytes(data, count);
        if (IsJpeg(bytes))
            return LoadJpeg(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        if (BmpHeader header; m_decodeOnDraw && ReadsBmpBlocks(bytes, header))
            return LoadBmpBlocks(header, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        if (TopRowsLayout layout; m_decodeOnDraw) {
            if (const PictureCodec* codec = CodecFor(bytes); codec != nullptr &&
                                                             codec->readsTopRows != nullptr &&
                                                             codec->readsTopRows(bytes, layout))
                return LoadTopRows(layout, codec->decodeTopRows,
                                   std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
        DecodeResult result = DecodePicture(bytes);
        if (!result.ok()) {
            m_lastError = result.error;
            return false;
        }
        return LoadFromDecoded(std::move(result.image));
    } catch (const std::bad_alloc&) {
        m_lastError = ImageError::OutOfMemory;
        return false;
    }
}

bool CLoadedPicture::LoadFromDecoded(DecodedImage image) {
    FreePicture();
    if (image.pixels.IsEmpty()) {
        m_lastError = ImageError::DimensionsZero;
        return false;
    }
    const int w = image.pixels.Width(), h = image.pixels.Height();
    if (w > kMaxPictureSide || h > kMaxPictureSide ||
        static_cast<std::int64_t>(w) * h > kMaxPicturePixels) {
        m_lastError = ImageError::DimensionsTooLarge;
        return false;
    }
    // A mask that marks nothing (or does not fit the picture) is dropped: opaque drawing is faster.
    const std::size_t count = image.pixels.Pixels().size();
    if (image.transparent.size() != count ||
        std::none_of(image.transparent.begin(), image.transparent.end(),
                     [](std::uint8_t t) { return t != 0; }))
        image.transparent = {};
    m_lastError = CatchOutOfMemory([&] {
        m_pPicture = std::make_unique<PictureData>(std::move(image));
        return ImageError::None;
    });
    return m_lastError == ImageError::None;
}

bool CLoadedPicture::LoadJpeg(std::vector<std::uint8_t> bytes) {
    FreePicture();
    m_lastError = CatchOutOfMemory([&] {
        JpegLayout layout;
        if (const ImageError e = ReadJpegLayout(bytes, layout); e != ImageError::None)
            return e;
        const bool swaps = SwapsAxes(layout.orientation);
        auto data = std::make_unique<PictureData>(layout, swaps ? layout.height : layout.width,
                                                  swaps ? layout.width : layout.height);
        // Drawn a few times (the command line), a file is kept and decoded at the scale a draw
        // needs: a single-scan one by blocks, a progressive one whole at that scale alone.
        if (m_decodeOnDraw) {
            data->bytes = std::move(bytes);
        } else if (const ImageError e = DecodeLevels(*data, std::move(bytes));
                   e != ImageError::None) {
            return e;
        }
        m_pPicture = std::move(data);
        return ImageError::None;
    });
    return m_lastError == ImageError::None;
}

// 1/8 first, on this thread, and the load comes back with it; the others each on a worker of
// their own. A progressive file's entropy is decoded once, here, and its coefficients written
// again as one sequential scan on another worker, which the workers decode from as it is
// written, like a single-scan file; 1/8 comes meanwhile from a small copy of only what that
// scale reads, where there is one. Where no exact copy can be made (damage), the levels decode
// the file itself, in turn, each holding all its coefficients.
ImageError CLoadedPicture::DecodeLevels(PictureData& data, std::vector<std::uint8_t> bytes) {
    const JpegLayout& layout = data.layout;
    constexpr int kSmallest = kJpegLevels - 1;
    data.source = std::move(bytes);
    RgbxBlock& smallest = data.levels[kSmallest];
    if (!layout.multiScan) {
        if (const ImageError e = DecodeUprightBlock(data.source, layout, kSmallest, {}, smallest);
            e != ImageError::None)
            return e;
        for (int level = kSmallest - 1; level >= 0; --level) {
            RgbxBlock& out = data.levels[static_cast<std::size_t>(level)];
            auto decode = [&data, level, &out] {
                return DecodeUprightBlock(data.source, data.layout, level, {}, out, &data.cancel);
            };
            if (!StartLevel(data, level, decode))
                if (const ImageError e = decode(); e != ImageError::None)
                    return e;  // no thread to be had: in turn, then
        }
        return ImageError::None;
    }
    data.arriving = std::make_shared<ArrivingBytes>();
    std::shared_ptr<SequentialJpegCopy> copy = SequentialJpegCopy::Open(data.source);
    std::future<bool> eighthReady;
    if (copy != nullptr) {
        try {
            eighthReady = std::async(std::launch::async, [copy] { return copy->PrepareEighth(); });
        } catch (const std::system_error&) {
            // 1/8 from the whole copy, then
        }
    }
    // The workers first: the largest level's buffer is made ready while the entropy decodes. A
    // level no thread was had for waits here until the copy is being written.
    std::array<std::function<ImageError()>, kJpegLevels> inTurn;
    for (int level = kSmallest - 1; level >= 0; --level) {
        RgbxBlock& out = data.levels[static_cast<std::size_t>(level)];
        auto decode = [&data, level, &out] {
            if (level == 0)
                MakeReady(out, static_cast<std::size_t>(data.layout.width) * data.layout.height);
            const ImageError e =
                DecodeUprightLevel(*data.arriving, data.layout, level, out, &data.cancel);
            if (e == ImageError::None || !data.uncopied.load())
                return e;
            std::lock_guard oneAtATime(data.uncopiedTurn);
            return DecodeUprightBlock(data.source, data.layout, level, {}, out, &data.cancel);
        };
        if (!StartLevel(data, level, decode))
            inTurn[static_cast<std::size_t>(level)] = decode;
    }
    // The levels left to this thread, once the smallest is there.
    auto rest = [&inTurn](ImageError e) {
        for (int level = kSmallest - 1; level >= 0 && e == ImageError::None; --level)
            if (const auto& decode = inTurn[static_cast<std::size_t>(level)])
                e = decode();
        return e;
    };
    if (copy == nullptr || !copy->Read()) {
        data.uncopied.store(true);
        data.arriving->Close(ImageError::JpegCorrupt);
        if (eighthReady.valid())
            eighthReady.wait();
        return rest(DecodeUprightBlock(data.source, layout, kSmallest, {}, smallest));
    }
    try {
        data.writing =
            std::async(std::launch::async, [copy, arriving = data.arriving, &data]() mutable {
                copy->Write(*arriving, &data.cancel);
                copy.reset();  // the coefficients go as soon as both copies are written
            });
    } catch (const std::system_error&) {
        copy->Write(*data.arriving);  // no thread to be had: the copy first, whole
    }
    std::vector<std::uint8_t> eighth;
    if (eighthReady.valid() && eighthReady.get() && copy->WriteEighth(eighth))
        return rest(DecodeUprightBlock(eighth, layout, kSmallest, {}, smallest));
    return rest(DecodeUprightLevel(*data.arriving, layout, kSmallest, smallest));
}

// On a worker of its own, behind the tests' gate; false when no thread was to be had.
template <typename Decode>
bool CLoadedPicture::StartLevel(PictureData& data, int level, Decode decode) {
    try {
        data.pending[static_cast<std::size_t>(level)] =
            std::async(std::launch::async, [&data, level, decode, gate = LevelGate()] {
                if (gate)
                    gate(level, data.cancel);
                return decode();
            });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

CLoadedPicture::LevelGateFunction& CLoadedPicture::LevelGate() {
    static LevelGateFunction gate;
    return gate;
}

void CLoadedPicture::SetLevelGateForTests(LevelGateFunction gate) {
    LevelGate() = std::move(gate);
}

bool CLoadedPicture::IsLoading() const {
    if (IsEmpty())
        return false;
    for (int level = 0; level < kJpegLevels; ++level)
        if (m_pPicture->LevelPending(level))
            return true;
    const std::future<void>& writing = m_pPicture->writing;
    return writing.valid() &&
           writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

ImageError CLoadedPicture::FinishLoading() {
    if (IsEmpty())
        return ImageError::None;
    PictureData& data = *m_pPicture;
    ImageError first = ImageError::None;
    for (int level = kJpegLevels - 1; level >= 0; --level)
        if (const ImageError e = data.AwaitLevel(level);
            e != ImageError::None && first == ImageError::None)
            first = e;
    if (data.writing.valid())
        data.writing.get();
    std::vector<std::uint8_t>().swap(data.source);
    data.arriving.reset();
    return first;
}

bool CLoadedPicture::LoadBmpBlocks(const BmpHeader& header, std::vector<std::uint8_t> bytes) {
    FreePicture();
    // Refused as the whole decode refuses it, before anything is held.
    m_lastError = CheckBmpPixels(bytes, header);
    if (m_lastError != ImageError::None)
        return false;
    m_lastError = CatchOutOfMemory([&] {
        m_pPicture = std::make_unique<PictureData>(header, std::move(bytes));
        return ImageError::None;
    });
    return m_lastError == ImageError::None;
}

bool CLoadedPicture::LoadTopRows(const TopRowsLayout& layout, TopRowsDecode decode,
                                 std::vector<std::uint8_t> bytes) {
    FreePicture();
    m_lastError = CatchOutOfMemory([&] {
        m_pPicture = std::make_unique<PictureData>(layout, decode, std::move(bytes));
        return ImageError::None;
    });
    return m_lastError == ImageError::None;
}

std::int32_t CLoadedPicture::NaturalWidth() const {
    if (IsEmpty())
        return 0;
    return MulDiv(m_pPicture->width, kHimetricPerInch, kLogPixels);
}

std::int32_t CLoadedPicture::NaturalHeight() const {
    if (IsEmpty())
        return 0;
    return MulDiv(m_pPicture->height, kHimetricPerInch, kLogPixels);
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

// A decoded block of a level, as the window it is of the whole planeW × planeH level.
PixelPlane WindowOfLevel(PixelPlane block, const PlaneRect& at, int planeW, int planeH) {
    block.left = at.x0;
    block.top = at.y0;
    block.fullWidth = planeW;
    block.fullHeight = planeH;
    return block;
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
    if (m_pPicture->jpeg)
        return DrawJpeg(surface, x, y, width, height);
    if (m_pPicture->bmpBlocks)
        return DrawBmpBlock(surface, x, y, width, height);
    const platform::Surface& pixels = m_pPicture->image.pixels;
    int level = ReductionPyramid::LevelFor(pixels.Width(), pixels.Height(), width, height);
    try {
        const PixelPlane plane = m_pPicture->pyramid->Plane(level);
        const std::int64_t den = std::int64_t{1} << level;
        StretchPlane(surface, x, y, width, height, plane, SourceAxis{0, pixels.Width(), den},
                     SourceAxis{0, pixels.Height(), den});
    } catch (const std::bad_alloc&) {
        return false;  // a paint handler must not throw; the surface keeps what it had drawn
    }
    return true;
}

// The deepest DCT scale from which the picture is still reduced (or kept) along both axes, as
// the pyramid levels go; past 1/8 the area averaging takes more pixels of that level.
bool CLoadedPicture::DrawJpeg(platform::Surface& surface, std::int32_t x, std::int32_t y,
                              std::int32_t width, std::int32_t height) const {
    PictureData& p = *m_pPicture;
    const int level =
        std::min(ReductionPyramid::LevelFor(p.width, p.height, width, height), kJpegLevels - 1);
    const int k = 1 << level;
    const int planeW = (p.width + k - 1) / k;
    const int planeH = (p.height + k - 1) / k;
    // A level's partly covered pixel is its last as stored; where the orientation reverses an
    // axis it comes first, and the picture starts that much into it.
    auto axis = [k](int extent, int plane, bool reversed) {
        const std::int64_t pad = static_cast<std::int64_t>(plane) * k - extent;
        return SourceAxis{0, extent, k, reversed ? pad * stretch::kOne / k : 0};
    };
    const SourceAxis sx = axis(p.width, planeW, ReversesUprightX(p.layout.orientation));
    const SourceAxis sy = axis(p.height, planeH, ReversesUprightY(p.layout.orientation));
    RgbxBlock& whole = p.levels[static_cast<std::size_t>(level)];
    try {
        if (const ImageError e = p.AwaitLevel(level); e != ImageError::None) {
            m_lastError = e;
            return false;
        }
        // Any block of a progressive file costs its whole decode: the level is kept whole.
        if (whole.rect.IsEmpty() && p.layout.multiScan && !p.bytes.empty()) {
            if (const ImageError e = DecodeUprightBlock(p.bytes, p.layout, level, {}, whole);
                e != ImageError::None) {
                m_lastError = e;
                return false;
            }
        }
        if (!whole.rect.IsEmpty()) {
            StretchPlane(surface, x, y, width, height, whole.Plane(), sx, sy);
            return true;
        }
        const PlaneRect block = SourceBlockFor(surface.Width(), surface.Height(), x, y, width,
                                               height, planeW, planeH, sx, sy);
        if (block.IsEmpty())
            return true;
        const bool swaps = SwapsAxes(p.layout.orientation);
        const PlaneRect stored = StoredBlockOf(block, swaps ? planeH : planeW,
                                               swaps ? planeW : planeH, p.layout.orientation);
        if (p.lastLevel != level || !Holds(p.last.rect, block)) {
            p.lastLevel = -1;
            p.last = RgbxBlock{};
            if (ImageError e = DecodeUprightBlock(p.bytes, p.layout, level, stored, p.last);
                e != ImageError::None) {
                m_lastError = e;
                return false;
            }
            p.lastLevel = level;
        }
        StretchPlane(surface, x, y, width, height,
                     WindowOfLevel(p.last.Plane(), p.last.rect, planeW, planeH), sx, sy);
    } catch (const std::bad_alloc&) {
        m_lastError = ImageError::OutOfMemory;
        return false;
    }
    return true;
}

// Drawn as the whole picture draws from its pyramid level: the block of that level the stretch
// reads comes from the picture pixels beneath it, which start on a multiple of the level's
// reduction and end on one or at the picture's edge, so the reductions of those pixels alone are
// the very pixels of the whole picture's level there.
bool CLoadedPicture::DrawBmpBlock(platform::Surface& surface, std::int32_t x, std::int32_t y,
                                  std::int32_t width, std::int32_t height) const {
    PictureData& p = *m_pPicture;
    const int level = ReductionPyramid::LevelFor(p.width, p.height, width, height);
    const std::int64_t den = std::int64_t{1} << level;
    const int planeW = static_cast<int>((p.width + den - 1) >> level);
    const int planeH = static_cast<int>((p.height + den - 1) >> level);
    const SourceAxis sx{0, p.width, den};
    const SourceAxis sy{0, p.height, den};
    const PlaneRect block = SourceBlockFor(surface.Width(), surface.Height(), x, y, width, height,
                                           planeW, planeH, sx, sy);
    if (block.IsEmpty())
        return true;
    try {
        if (p.lastLevel != level || !Holds(p.lastBlock, block)) {
            p.lastLevel = -1;
            p.lastPyramid.reset();
            p.lastImage = DecodedImage{};
            auto at = [level](int i, int extent) {
                return static_cast<int>(std::min<std::int64_t>(std::int64_t{i} << level, extent));
            };
            const PlaneRect pixels{at(block.x0, p.width), at(block.y0, p.height),
                                   at(block.x1, p.width), at(block.y1, p.height)};
            platform::Surface read(pixels.x1 - pixels.x0, pixels.y1 - pixels.y0);
            if (ImageError e = p.topRows != nullptr ? p.topRows(p.bytes, pixels, read)
                                                    : DecodeBmpBlock(p.bytes, p.bmp, pixels, read);
                e != ImageError::None) {
                m_lastError = e;
                return false;
            }
            p.lastImage.pixels = std::move(read);
            p.lastPyramid = std::make_unique<ReductionPyramid>(p.lastImage);
            p.lastBlock = block;
            p.lastLevel = level;
        }
        int built = level;
        PixelPlane plane = p.lastPyramid->Plane(built);
        if (built != level) {
            m_lastError = ImageError::OutOfMemory;
            return false;
        }
        StretchPlane(surface, x, y, width, height,
                     WindowOfLevel(plane, p.lastBlock, planeW, planeH), sx, sy);
    } catch (const std::bad_alloc&) {
        m_lastError = ImageError::OutOfMemory;
        return false;
    }
    return true;
}

}  // namespace imaging
