#pragma once
// Holder of at most one decoded user picture: measured in pixels for a surface and drawn scaled.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "imaging/DecodedImage.h"
#include "imaging/ImageError.h"
#include "imaging/decoders/PictureDecoder.h"
#include "platform/Surface.h"

namespace imaging {

// Every surface of ours has 96 pixels per logical inch both ways.
inline constexpr int kLogPixels = 96;

struct PixelSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

class HeldPicture;  // the picture in one of its forms, with what its draws keep

class CLoadedPicture {
  public:
    CLoadedPicture();
    virtual ~CLoadedPicture();
    CLoadedPicture(const CLoadedPicture&) = delete;
    CLoadedPicture& operator=(const CLoadedPicture&) = delete;

    // True when a picture was decoded and is now held; otherwise the holder is empty.
    bool LoadFromFile(const std::string& path);
    bool LoadFromMemory(const std::uint8_t* data, std::uint32_t count);
    // Holds a picture decoded elsewhere (a synthetic one in tests and benchmarks); false, and
    // empty, when it has no pixels.
    bool LoadFromDecoded(DecodedImage image);
    void FreePicture();
    // For a holder drawn a few times, each at its own scale (the command line): a JPEG then
    // keeps its file's bytes, and every draw decodes only the block of the picture it shows, at
    // the DCT scale it needs (a progressive one decodes that scale whole, and no other); an
    // uncompressed bitmap likewise reads only that block's rows and columns, and a PNG without
    // interlacing or a still WebP decodes its rows from the top down to the block's last (a
    // run-length bitmap, a GIF, an interlaced PNG, an animation, a turned picture and HEIC or
    // AVIF are decoded whole). Off (the wizard, which redraws on every movement), a JPEG is
    // decoded whole at every DCT scale when it loads. Draws give the same pixels either way.
    // Takes effect at the next load.
    void SetDecodeOnDraw(bool on) { m_decodeOnDraw = on; }
    bool IsEmpty() const { return m_pPicture == nullptr; }
    // A JPEG loaded whole comes back once its smallest level (1/8) is decoded, enough for a
    // preview; the larger levels decode on workers meanwhile, and a draw that needs one waits
    // for it alone. Loading another picture, or freeing this one, stops them.
    bool IsLoading() const;
    // Waits for the levels still decoding; the first failure among them, or None.
    ImageError FinishLoading();
    // For tests: every worker calls the gate before it decodes its level (levels 0 to 2), so a
    // test can hold the work back; the gate returns once released or once cancel is set.
    // Empty: no gate. Set it while no picture is loading.
    static void SetLevelGateForTests(
        std::function<void(int level, const std::atomic<bool>& cancel)> gate);
    // Why the last load failed, or a later draw that decodes on draw; ImageError::None after a
    // success.
    ImageError LastError() const { return m_lastError; }

    // Natural size in HIMETRIC (hundredths of a millimetre).
    std::int32_t NaturalWidth() const;
    std::int32_t NaturalHeight() const;

    // 0 × 0 when empty. The natural size is derived from the decoded size at 96 pixels per inch,
    // so the size in pixels is the decoded size exactly.
    PixelSize GetPixelSize(const platform::Surface& surface) const;
    // Draws at (x, y) stretched to the pixel size × scale, each truncated; false when empty.
    bool DrawScaled(platform::Surface& surface, std::int32_t x, std::int32_t y, double scale) const;
    // The whole picture stretched into the rectangle (halftone, see Resample.h), top row at the
    // top, clipped to the surface; transparent pixels leave the surface as it was. False when
    // empty, for a negative or over-long extent, or when memory runs out; an empty rectangle
    // draws nothing. Drawing builds the reductions it needs on first use (see
    // ReductionPyramid.h), so one holder is never drawn from two threads at once.
    bool DrawInRect(platform::Surface& surface, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) const;

  private:
    // The one dispatch of a load; `file`, when given, holds `bytes` and may be taken.
    bool Hold(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>* file);

    std::unique_ptr<HeldPicture> m_pPicture;
    // Why the last load, or the last draw that had to decode, failed.
    mutable ImageError m_lastError = ImageError::None;
    bool m_decodeOnDraw = false;
};

// The platform's MulDiv for the positive values that occur: rounded, halves upward.
constexpr std::int32_t MulDiv(std::int32_t number, std::int32_t numerator,
                              std::int32_t denominator) {
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    std::int64_t half = denominator / 2;
    return static_cast<std::int32_t>(product >= 0 ? (product + half) / denominator
                                                  : -((-product + half) / denominator));
}

}  // namespace imaging
