#pragma once
// A JPEG drawn from the decoder's own reductions, its DCT scales 1/1, 1/2, 1/4 and 1/8: a draw
// reduced at least 2×, 4× or 8× along both axes takes the deepest scale still reduced, as the
// pyramid levels of other formats go, and area-averages from there.
//
// Decoded whole when it loads (the wizard, which redraws on every movement), 1/8 first, and the
// load comes back with it; the larger levels decode on workers meanwhile, and a draw that needs
// one waits for that one alone. Drawn a few times (the command line), the file is kept instead and
// every draw decodes only the block it shows, at the scale it needs (a progressive file decodes
// that scale whole, and no other).
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "imaging/HeldPicture.h"
#include "imaging/decoders/JpegBlocks.h"

namespace imaging {

class JpegLevelPicture final : public HeldPicture {
  public:
    static ImageError Load(std::vector<std::uint8_t> file, bool decodeOnDraw,
                           std::unique_ptr<HeldPicture>& out);
    // Levels still decoding are stopped: a picture chosen again need not wait for them.
    ~JpegLevelPicture() override;

    bool Draw(platform::Surface& surface, std::int32_t x, std::int32_t y, std::int32_t width,
              std::int32_t height, ImageError& error) override;
    bool IsLoading() const override;
    // Waits for the levels still decoding; the first failure among them, or None.
    ImageError FinishLoading() override;

    // Every worker calls the gate before it decodes its level (levels 0 to 2); see
    // CLoadedPicture::SetLevelGateForTests.
    using LevelGate = std::function<void(int level, const std::atomic<bool>& cancel)>;
    static void SetLevelGateForTests(LevelGate gate);

  private:
    JpegLevelPicture(const JpegLayout& layout, int uprightWidth, int uprightHeight);

    ImageError DecodeLevels(std::vector<std::uint8_t> file);
    template <typename Decode>
    bool StartLevel(int level, Decode decode);
    static LevelGate& Gate();
    void StopLevels();
    // The level's pixels, waited for when a worker still decodes them.
    ImageError AwaitLevel(int level);
    bool LevelPending(int level) const;

    JpegLayout m_layout;
    std::vector<std::uint8_t> m_file;  // kept when blocks are decoded on draw
    // Upright levels 1/1, 1/2, 1/4 and 1/8, when decoded whole.
    std::array<RgbxBlock, kJpegLevels> m_levels;
    // What the workers decode the levels from: the file, or a multi-scan file's sequential copy.
    std::vector<std::uint8_t> m_source;
    std::mutex m_levelTurn;  // a multi-scan file's levels decode one at a time
    std::array<std::future<ImageError>, kJpegLevels> m_pending;  // levels still on a worker
    std::array<ImageError, kJpegLevels> m_failed{};              // why a worker's level failed
    std::atomic<bool> m_cancel{false};
    // The block decoded last on draw, upright, of level m_lastLevel: the pages of a skin mostly
    // show the same part of the picture.
    RgbxBlock m_last;
    int m_lastLevel = -1;
};

}  // namespace imaging
