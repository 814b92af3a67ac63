#include "imaging/JpegLevelPicture.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <span>
#include <system_error>

#include "imaging/ReductionPyramid.h"
#include "imaging/StretchTaps.h"
#include "imaging/decoders/ExifOrientation.h"

namespace imaging {

namespace {

// The stored block `want` of the picture reduced 1/2^level (all of it when empty), turned upright.
ImageError DecodeUprightBlock(std::span<const std::uint8_t> bytes, const JpegLayout& layout,
                              int level, const PlaneRect& want, RgbxBlock& out,
                              const std::atomic<bool>* cancel = nullptr) {
    const int k = 1 << level;
    RgbxBlock stored;
    if (ImageError e = DecodeJpegBlock(bytes, k, want, stored, nullptr, cancel);
        e != ImageError::None)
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

}  // namespace

JpegLevelPicture::JpegLevelPicture(const JpegLayout& layout, int uprightWidth, int uprightHeight)
    : HeldPicture(uprightWidth, uprightHeight), m_layout(layout) {}

JpegLevelPicture::~JpegLevelPicture() {
    StopLevels();
}

ImageError JpegLevelPicture::Load(std::vector<std::uint8_t> file, bool decodeOnDraw,
                                  std::unique_ptr<HeldPicture>& out) {
    return CatchOutOfMemory([&] {
        JpegLayout layout;
        if (const ImageError e = ReadJpegLayout(file, layout); e != ImageError::None)
            return e;
        const bool swaps = SwapsAxes(layout.orientation);
        std::unique_ptr<JpegLevelPicture> picture(new JpegLevelPicture(
            layout, swaps ? layout.height : layout.width, swaps ? layout.width : layout.height));
        // Drawn a few times (the command line), a file is kept and decoded at the scale a draw
        // needs: a single-scan one by blocks, a progressive one whole at that scale alone.
        if (decodeOnDraw) {
            picture->m_file = std::move(file);
        } else if (const ImageError e = picture->DecodeLevels(std::move(file));
                   e != ImageError::None) {
            return e;
        }
        out = std::move(picture);
        return ImageError::None;
    });
}

void JpegLevelPicture::StopLevels() {
    m_cancel.store(true, std::memory_order_relaxed);
    for (std::future<ImageError>& level : m_pending)
        if (level.valid())
            level.wait();
}

ImageError JpegLevelPicture::AwaitLevel(int level) {
    const auto i = static_cast<std::size_t>(level);
    if (m_pending[i].valid())
        m_failed[i] = m_pending[i].get();
    return m_failed[i];
}

bool JpegLevelPicture::LevelPending(int level) const {
    const std::future<ImageError>& work = m_pending[static_cast<std::size_t>(level)];
    return work.valid() && work.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// 1/8 first, on this thread, and the load comes back with it; the others on workers. A
// progressive file's entropy is decoded once, here, and its coefficients written again, on all
// the cores, as one sequential scan with a restart marker on every row of MCUs; the levels then
// decode from that copy as from a single-scan file, in stripes on all the cores, so one level at
// a time. Where no exact copy can be made (damage), the levels decode the file itself, also one
// at a time, each holding all its coefficients.
ImageError JpegLevelPicture::DecodeLevels(std::vector<std::uint8_t> bytes) {
    const JpegLayout& layout = m_layout;
    constexpr int kSmallest = kJpegLevels - 1;
    m_source = std::move(bytes);
    if (layout.multiScan) {
        // The coefficients go with the copy's writer, before any level is decoded.
        if (std::vector<std::uint8_t> copied; RewriteJpegSequential(m_source, copied))
            m_source.swap(copied);  // the file is done with
    }
    if (const ImageError e =
            DecodeUprightBlock(m_source, layout, kSmallest, {}, m_levels[kSmallest]);
        e != ImageError::None)
        return e;
    const bool inTurn = layout.multiScan;
    for (int level = kSmallest - 1; level >= 0; --level) {
        RgbxBlock& out = m_levels[static_cast<std::size_t>(level)];
        auto decode = [this, level, &out, inTurn] {
            std::unique_lock oneAtATime(m_levelTurn, std::defer_lock);
            if (inTurn)
                oneAtATime.lock();
            return DecodeUprightBlock(m_source, m_layout, level, {}, out, &m_cancel);
        };
        if (!StartLevel(level, decode))
            if (const ImageError e = decode(); e != ImageError::None)
                return e;  // no thread to be had: in turn, then
    }
    return ImageError::None;
}

// On a worker of its own, behind the tests' gate; false when no thread was to be had.
template <typename Decode>
bool JpegLevelPicture::StartLevel(int level, Decode decode) {
    try {
        m_pending[static_cast<std::size_t>(level)] =
            std::async(std::launch::async, [this, level, decode, gate = Gate()] {
                if (gate)
                    gate(level, m_cancel);
                return decode();
            });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

JpegLevelPicture::LevelGate& JpegLevelPicture::Gate() {
    static LevelGate gate;
    return gate;
}

void JpegLevelPicture::SetLevelGateForTests(LevelGate gate) {
    Gate() = std::move(gate);
}

bool JpegLevelPicture::IsLoading() const {
    for (int level = 0; level < kJpegLevels; ++level)
        if (LevelPending(level))
            return true;
    return false;
}

ImageError JpegLevelPicture::FinishLoading() {
    ImageError first = ImageError::None;
    for (int level = kJpegLevels - 1; level >= 0; --level)
        if (const ImageError e = AwaitLevel(level);
            e != ImageError::None && first == ImageError::None)
            first = e;
    std::vector<std::uint8_t>().swap(m_source);
    return first;
}

// The deepest DCT scale from which the picture is still reduced (or kept) along both axes, as
// the pyramid levels go; past 1/8 the area averaging takes more pixels of that level.
bool JpegLevelPicture::Draw(platform::Surface& surface, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height, ImageError& error) {
    const int level =
        std::min(ReductionPyramid::LevelFor(Width(), Height(), width, height), kJpegLevels - 1);
    const int k = 1 << level;
    const int planeW = (Width() + k - 1) / k;
    const int planeH = (Height() + k - 1) / k;
    // A level's partly covered pixel is its last as stored; where the orientation reverses an
    // axis it comes first, and the picture starts that much into it.
    auto axis = [k](int extent, int plane, bool reversed) {
        const std::int64_t pad = static_cast<std::int64_t>(plane) * k - extent;
        return SourceAxis{0, extent, k, reversed ? pad * stretch::kOne / k : 0};
    };
    const SourceAxis sx = axis(Width(), planeW, ReversesUprightX(m_layout.orientation));
    const SourceAxis sy = axis(Height(), planeH, ReversesUprightY(m_layout.orientation));
    RgbxBlock& whole = m_levels[static_cast<std::size_t>(level)];
    try {
        if (const ImageError e = AwaitLevel(level); e != ImageError::None) {
            error = e;
            return false;
        }
        // Any block of a progressive file costs its whole decode: the level is kept whole.
        if (whole.rect.IsEmpty() && m_layout.multiScan && !m_file.empty()) {
            if (const ImageError e = DecodeUprightBlock(m_file, m_layout, level, {}, whole);
                e != ImageError::None) {
                error = e;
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
        const bool swaps = SwapsAxes(m_layout.orientation);
        const PlaneRect stored = StoredBlockOf(block, swaps ? planeH : planeW,
                                               swaps ? planeW : planeH, m_layout.orientation);
        if (m_lastLevel != level || !Holds(m_last.rect, block)) {
            m_lastLevel = -1;
            m_last = RgbxBlock{};
            if (ImageError e = DecodeUprightBlock(m_file, m_layout, level, stored, m_last);
                e != ImageError::None) {
                error = e;
                return false;
            }
            m_lastLevel = level;
        }
        StretchPlane(surface, x, y, width, height,
                     WindowOfLevel(m_last.Plane(), m_last.rect, planeW, planeH), sx, sy);
    } catch (const std::bad_alloc&) {
        error = ImageError::OutOfMemory;
        return false;
    }
    return true;
}

}  // namespace imaging
