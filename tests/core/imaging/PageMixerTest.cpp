/*
 * Checks the mixing of a canvas picture with a template page under a mask, where a blend position
 * from 0 to 200 becomes a balance from -1 to 1. Mask, canvas and template are first sampled into
 * three flat page buffers and the mix is then computed from those, so Prepare has to run before
 * Mix. Results are held against hand-worked pixels, a plain reference loop and the one-pass mix
 * made straight from the surfaces. The buffers start out filled with marker values, which lets the
 * tests tell an untouched element from a written one.
 */
#include "imaging/PageMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "imaging/PageSize.h"

namespace {

using imaging::kMixBufferElements;
using imaging::kPageHeight;
using imaging::kPageWidth;
using platform::Color;
using platform::Rgb;
using platform::Surface;

class RecordingProgress final : public platform::ProgressSink {
  public:
    void SetRange(int lower, int upper) override {
        lo = lower;
        hi = upper;
    }
    void SetPos(int p) override { pos = p; }
    void SetStep(int s) override { step = s; }
    // Moves by the step set earlier, and counts the calls separately, so that a wrong step size
    // and a wrong number of calls can be told apart.
    void StepIt() override {
        pos += step;
        ++steps;
    }
    int lo = -1, hi = -1, pos = -1, step = 0, steps = 0;
};

// The fills are markers: a mask weight lies between 0 and 1, so -7 cannot be one, and both colour
// markers have a top byte that Rgb leaves at zero.
struct Buffers {
    // The parentheses matter here and below: braces would be read as a list of two elements
    // instead of a count and a fill value.
    std::vector<float> weights = std::vector<float>(kMixBufferElements, -7.0f);
    std::vector<Color> picture = std::vector<Color>(kMixBufferElements, 0xDEADBEEF);
    std::vector<Color> templ = std::vector<Color>(kMixBufferElements, 0xCAFEF00D);

    void Prepare(const Surface& mask, const Surface& canvas, const Surface& tpl) {
        platform::NullProgress none;
        imaging::PrepareMixBuffers(mask, canvas, tpl, weights.data(), picture.data(), templ.data(),
                                   none);
    }
    // Only reads the buffers, so one Prepare can serve many balances.
    void Mix(float c, Surface& mix) const {
        imaging::MixPage(c, weights.data(), picture.data(), templ.data(), mix);
    }
};

Surface Page(Color fill) {
    return Surface(kPageWidth, kPageHeight, fill);
}

// Exact equality is meant: the hundredth is worked out in double and rounded to float once.
// Position 130 gives 30 / 100.0, whose nearest float is 0.30000001192.
TEST(BalanceFromBlendPos, IsTheFloatNearestToTheHundredth) {
    struct Row {
        int p;
        float c;
    } rows[] = {{0, -1.0f},  {100, 0.0f}, {200, 1.0f}, {1, -0.99000000954f}, {130, 0.30000001192f},
                {50, -0.5f}, {150, 0.5f}};
    for (const Row& r : rows)
        EXPECT_EQ(imaging::BalanceFromBlendPos(r.p), r.c) << "p=" << r.p;
    for (int p = 0; p <= 200; ++p)
        EXPECT_EQ(imaging::BalanceFromBlendPos(p), static_cast<float>((p - 100) / 100.0)) << p;
}

// The argument is the sum of the three mask channels, 0 to 3 * 255 = 765, and the weight is that
// sum over 765 as a float. The table spells out the float values as doubles, so 255 gives
// 0.33333334..., slightly more than a third.
TEST(MaskWeight, MatchesTheTable) {
    struct Row {
        unsigned s;
        double weight;
    } rows[] = {{0, 0.0},
                {1, 0.0013071895809844136},
                {255, 0.3333333432674408},
                {382, 0.49934640526771545},
                {384, 0.501960813999176},
                {510, 0.6666666865348816},
                {765, 1.0}};
    for (const Row& r : rows)
        EXPECT_EQ(static_cast<double>(imaging::MaskWeight(r.s)), r.weight) << "s=" << r.s;
    for (unsigned s = 0; s <= 765; ++s)
        EXPECT_EQ(imaging::MaskWeight(s), static_cast<float>(s / 765.0)) << s;
}

struct WorkedPixel {
    const char* name;
    int blendPos;
    Color mask, picture, templ, result;
};

// With weight d and balance c, the picture's share g is d * (c + 1) for negative c and c + d * (1
// - c) otherwise; the template gets 1 - g and the sum is truncated. For the grey mask d = 384 /
// 765 = 0.50196 and c = 0, so red is 255 * 0.50196 = 128, while blue is just under 127 and becomes
// 126. At 130 with mask 60, d = 0.23529 and g = 0.3 + 0.7 * d = 0.46471, so red 118.5 becomes 118.
// In the last row rounding puts the sum just below 255, hence 254.
const WorkedPixel kWorkedPixels[] = {
    {"grey mask at 100", 100, Rgb(128, 128, 128), Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(128, 0, 126)},
    {"half values truncated", 150, Rgb(0, 0, 0), Rgb(21, 41, 61), Rgb(10, 20, 30), Rgb(15, 30, 45)},
    {"white mask at 50", 50, Rgb(255, 255, 255), Rgb(200, 100, 50), Rgb(0, 0, 0), Rgb(100, 50, 25)},
    {"picture alone at 200", 200, Rgb(0, 0, 0), Rgb(12, 34, 56), Rgb(250, 250, 250),
     Rgb(12, 34, 56)},
    {"template alone at 0", 0, Rgb(255, 255, 255), Rgb(12, 34, 56), Rgb(250, 250, 250),
     Rgb(250, 250, 250)},
    {"red mask is a third", 100, Rgb(255, 0, 0), Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(85, 85, 85)},
    {"position 130", 130, Rgb(60, 60, 60), Rgb(255, 128, 0), Rgb(0, 128, 255), Rgb(118, 128, 136)},
    {"agreeing channels come out one lower", 1, Rgb(1, 0, 0), Rgb(255, 255, 255),
     Rgb(255, 255, 255), Rgb(254, 254, 254)},
};

TEST(MixPage, WorkedPixels) {
    for (const WorkedPixel& row : kWorkedPixels) {
        Buffers b;
        b.Prepare(Page(row.mask), Page(row.picture), Page(row.templ));
        Surface mix = Page(0x123456);
        b.Mix(imaging::BalanceFromBlendPos(row.blendPos), mix);
        // A uniform page must give the same result everywhere; the first and last pixels and one
        // in between stand for the rest.
        EXPECT_EQ(mix.GetPixel(0, 0), row.result) << row.name;
        EXPECT_EQ(mix.GetPixel(239, 293), row.result) << row.name;
        EXPECT_EQ(mix.GetPixel(117, 31), row.result) << row.name;
    }
    // Pins the channel order: red is in the lowest byte and blue in the third, which the literals
    // in the next test rely on.
    EXPECT_EQ(Rgb(128, 0, 126), 0x007E0080u);
}

// -0.0f is not less than zero, so it takes the same branch as 0.0f and the picture's share is the
// plain mask weight.
TEST(MixPage, NegativeZeroBalanceGivesTheMaskWeight) {
    Buffers b;
    b.Prepare(Page(Rgb(128, 128, 128)), Page(Rgb(255, 0, 0)), Page(Rgb(0, 0, 255)));
    Surface plus = Page(0), minus = Page(0);
    b.Mix(0.0f, plus);
    b.Mix(-0.0f, minus);
    EXPECT_TRUE(std::signbit(-0.0f));
    EXPECT_EQ(minus.GetPixel(5, 5), 0x007E0080u);
    EXPECT_EQ(minus, plus);
}

// At -1 the picture's share is d * 0 = 0, and at 1 it is 1 + d * 0 = 1, so the mask weight drops
// out and truncation has nothing to cut off.
TEST(MixPage, ExtremesReproduceTheSourcesWhateverTheMask) {
    Surface mask = Page(0), canvas = Page(0), tpl = Page(0);
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            mask.SetPixel(x, y, Rgb(x, y, x ^ y));
            canvas.SetPixel(x, y, Rgb(y, x * 3, 255 - x));
            tpl.SetPixel(x, y, Rgb(x * 7, 255 - y, y));
        }
    }
    Buffers b;
    b.Prepare(mask, canvas, tpl);
    Surface mix = Page(0);
    b.Mix(-1.0f, mix);
    EXPECT_EQ(mix, tpl);
    // Mixes over the template left by the previous call, so an unwritten pixel would show up in
    // the comparison.
    b.Mix(1.0f, mix);
    EXPECT_EQ(mix, canvas);
}

// The black 100 x 100 mask gives weight 0 inside. Columns and rows from 100 on lie outside it and
// count as white, weight 1, so at balance 0 the template shows inside and the picture outside.
TEST(PrepareMixBuffers, OutsideASmallMaskReadsAsWhiteWeightOne) {
    Buffers b;
    b.Prepare(Surface(100, 100, 0), Page(Rgb(10, 20, 30)), Page(Rgb(200, 200, 200)));
    EXPECT_EQ(b.weights[99 + kPageWidth * 99], 0.0f);
    EXPECT_EQ(b.weights[100 + kPageWidth * 5], 1.0f);
    EXPECT_EQ(b.weights[5 + kPageWidth * 100], 1.0f);
    Surface mix = Page(0);
    b.Mix(imaging::BalanceFromBlendPos(100), mix);
    EXPECT_EQ(mix.GetPixel(99, 99), Rgb(200, 200, 200));
    EXPECT_EQ(mix.GetPixel(100, 0), Rgb(10, 20, 30));
    EXPECT_EQ(mix.GetPixel(0, 100), Rgb(10, 20, 30));
    EXPECT_EQ(mix.GetPixel(239, 293), Rgb(10, 20, 30));
}

// The buffers keep the invalid colour as it was read; it turns into white only in the mix. An
// empty surface therefore gives a template buffer that is invalid throughout.
TEST(PrepareMixBuffers, StoresSourcesAsReadAndOutsideAsInvalid) {
    Buffers b;
    b.Prepare(Page(0), Surface(10, 10, Rgb(1, 2, 3)), Surface());
    EXPECT_EQ(b.picture[9 + kPageWidth * 9], Rgb(1, 2, 3));
    EXPECT_EQ(b.picture[10], platform::kInvalidColor);
    EXPECT_EQ(b.templ[0], platform::kInvalidColor);
    // Invalid colours count as white in every channel.
    Surface mix = Page(0);
    b.Mix(-1.0f, mix);
    EXPECT_EQ(mix.GetPixel(3, 3), Rgb(255, 255, 255));
}

TEST(PrepareMixBuffers, ProgressAndTheSpareRow) {
    Buffers b;
    RecordingProgress progress;
    imaging::PrepareMixBuffers(Page(0), Page(0), Page(0), b.weights.data(), b.picture.data(),
                               b.templ.data(), progress);
    EXPECT_EQ(progress.lo, 0);
    EXPECT_EQ(progress.hi, 240);
    EXPECT_EQ(progress.step, 1);
    EXPECT_EQ(progress.steps, 240);
    // The recorder starts at -1, so 240 steps of one would by themselves end at 239; reaching 240
    // takes a SetPos call too.
    EXPECT_EQ(progress.pos, 240);
    // Index 70,559 is 239 + 240 * 293, the last pixel of the page. What follows it in the buffers
    // is spare and must keep its markers.
    EXPECT_EQ(b.weights[70'559], 0.0f);
    for (std::size_t i = 70'560; i < kMixBufferElements; ++i) {
        ASSERT_EQ(b.weights[i], -7.0f) << i;
        ASSERT_EQ(b.picture[i], 0xDEADBEEFu) << i;
        ASSERT_EQ(b.templ[i], 0xCAFEF00Du) << i;
    }
}

// The bar follows the work: at its k-th step columns 0 ... k-1 are sampled and column k is not
// touched yet, so it moves once per column and never in bursts.
class ColumnWatch final : public platform::ProgressSink {
  public:
    explicit ColumnWatch(const std::vector<Color>& picture) : m_picture(picture) {}
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void SetStep(int) override {}
    void StepIt() override {
        // Counts from one: at step k the last finished column is k - 1 and the next one is k.
        const int k = ++m_steps;
        // The bottom pixel of column k - 1 proves that the column is complete, the top pixel of
        // column k that the next has not begun. The width check is needed because x = 240, y = 0
        // would index the first pixel of row 1, which is sampled by then.
        if (!Sampled(k - 1, kPageHeight - 1) || (k < kPageWidth && Sampled(k, 0)))
            m_outOfStep.push_back(k);
    }
    int m_steps = 0;
    std::vector<int> m_outOfStep;

  private:
    // Works only while the buffer still has its marker fill from before the run and the canvas
    // does not contain that value.
    bool Sampled(int x, int y) const {
        return m_picture[static_cast<std::size_t>(x + kPageWidth * y)] != 0xDEADBEEF;
    }
    // A reference to the live buffer, not a copy, since the watch has to see it change during
    // preparation. The buffer must outlive the watch.
    const std::vector<Color>& m_picture;
};

TEST(PrepareMixBuffers, StepsOnceAfterEachColumn) {
    Buffers b;
    ColumnWatch watch(b.picture);
    imaging::PrepareMixBuffers(Page(0), Page(Rgb(1, 2, 3)), Page(0), b.weights.data(),
                               b.picture.data(), b.templ.data(), watch);
    EXPECT_EQ(watch.m_steps, kPageWidth);
    EXPECT_EQ(watch.m_outOfStep, std::vector<int>{});
}

TEST(MixPage, MixSurfaceOfOtherSizes) {
    Buffers b;
    b.Prepare(Page(Rgb(255, 255, 255)), Page(Rgb(9, 8, 7)), Page(0));
    // Smaller than the page both ways, so the mix has to be clipped; the larger surface below must
    // keep its own colour from column 240 and row 294 on.
    Surface small(200, 200, Rgb(1, 1, 1));
    b.Mix(0.0f, small);
    EXPECT_EQ(small, Surface(200, 200, Rgb(9, 8, 7)));

    Surface large(300, 300, Rgb(40, 50, 60));
    b.Mix(0.0f, large);
    EXPECT_EQ(large.GetPixel(239, 293), Rgb(9, 8, 7));
    EXPECT_EQ(large.GetPixel(240, 0), Rgb(40, 50, 60));
    EXPECT_EQ(large.GetPixel(0, 294), Rgb(40, 50, 60));
    EXPECT_EQ(large.GetPixel(299, 299), Rgb(40, 50, 60));
}

TEST(MixPage, MatchesThePixelOrderedLoopOnEveryPixel) {
    // The mixer walks rows in memory order; every pixel must equal the column-ordered formula.
    Surface mask = Page(0), canvas = Page(0), tpl = Page(0);
    unsigned seed = 12345;
    // The comma operator advances the seed first and then returns its upper 24 bits, a full colour
    // with an empty top byte. The fixed seed makes a failure repeatable.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFFu; };
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            mask.SetPixel(x, y, next());
            canvas.SetPixel(x, y, next());
            tpl.SetPixel(x, y, next());
        }
    }
    Buffers b;
    b.Prepare(mask, canvas, tpl);
    // Covers both ends, both sides of the sign change at 100, and positions whose hundredths have
    // no exact float.
    for (int p : {0, 1, 37, 99, 100, 101, 130, 199, 200}) {
        const float c = imaging::BalanceFromBlendPos(p);
        Surface mix = Page(0);
        b.Mix(c, mix);
        for (int x = 0; x < kPageWidth; ++x) {
            for (int y = 0; y < kPageHeight; ++y) {
                const int i = x + kPageWidth * y;
                const double d = b.weights[i];
                // Evaluated in double, since truncation makes the last bit matter. With d = 0.5,
                // position 130 gives 0.3 + 0.5 * 0.7 = 0.65.
                const double g =
                    c < 0 ? d * (static_cast<double>(c) + 1) : c + d * (1 - static_cast<double>(c));
                const double h = 1 - g;
                Color want = 0;
                for (int k = 0; k < 24; k += 8) {
                    const unsigned t = (b.templ[i] >> k) & 0xFF, q = (b.picture[i] >> k) & 0xFF;
                    want |= static_cast<Color>(static_cast<int>(t * h + q * g)) << k;
                }
                ASSERT_EQ(mix.GetPixel(x, y), want) << "p=" << p << " x=" << x << " y=" << y;
            }
        }
    }
}

// The command line mixes each page once, straight from the surfaces; its pages must be the blend
// page's, whatever the sizes of the surfaces (smaller ones read as white outside) and the balance.
TEST(MixSurfaces, WritesWhatTheBuffersWouldGive) {
    // The seed runs on from one surface to the next, so mask, canvas and template differ from each
    // other.
    unsigned seed = 99;
    auto noise = [&seed](int w, int h) {
        Surface s(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                s.SetPixel(x, y, (seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFFu));
        return s;
    };
    struct Row {
        const char* name;
        int maskW, maskH, canvasW, canvasH, templW, templH, mixW, mixH;
    };
    // Each size pair is width then height, in the order mask, canvas, template, mix.
    const Row rows[] = {
        {"page sizes", 240, 294, 240, 294, 240, 294, 240, 294},
        {"small mask", 100, 100, 240, 294, 240, 294, 240, 294},
        {"narrow canvas, short layout", 240, 294, 17, 294, 240, 50, 240, 294},
        {"larger layout and mix", 300, 300, 240, 294, 320, 310, 320, 310},
        {"small mix", 240, 294, 240, 294, 240, 294, 200, 120},
    };
    for (const Row& row : rows) {
        const Surface mask = noise(row.maskW, row.maskH), canvas = noise(row.canvasW, row.canvasH),
                      tpl = noise(row.templW, row.templH);
        Buffers b;
        b.Prepare(mask, canvas, tpl);
        for (int p : {0, 1, 64, 100, 130, 200}) {
            const float c = imaging::BalanceFromBlendPos(p);
            Surface expected(row.mixW, row.mixH, Rgb(1, 2, 3));
            // Both surfaces start with the same fill, so pixels beyond the page, as in the 320 x
            // 310 mix, must be left alone by both ways of mixing.
            Surface mix = expected;
            b.Mix(c, expected);
            imaging::MixSurfaces(c, mask, canvas, tpl, mix);
            EXPECT_EQ(mix, expected) << row.name << ", p=" << p;
        }
    }
}

}  // namespace
