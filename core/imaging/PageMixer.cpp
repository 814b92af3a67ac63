#include "imaging/PageMixer.h"

#include <algorithm>
#include <array>

#include "imaging/PageSize.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PALTRUNE_MIX_SSE2 1
#endif

namespace imaging {

using imaging::kPageHeight;
using imaging::kPageWidth;
using platform::Color;

float BalanceFromBlendPos(int blendPos) {
    return static_cast<float>((static_cast<double>(blendPos) - 100.0) * 0.01);
}

float MaskWeight(unsigned channelSum) {
    constexpr double kInv765 = 1.0 / 765.0;
    return static_cast<float>(static_cast<double>(channelSum) * kInv765);
}

namespace {

constexpr unsigned kMaxChannelSum = 3 * 255;

const std::array<float, kMaxChannelSum + 1>& MaskWeightTable() {
    static const auto table = [] {
        std::array<float, kMaxChannelSum + 1> t{};
        for (unsigned s = 0; s <= kMaxChannelSum; ++s)
            t[s] = MaskWeight(s);
        return t;
    }();
    return table;
}

unsigned ChannelSum(Color m) {
    return (m & 0xFFu) + ((m >> 8) & 0xFFu) + ((m >> 16) & 0xFFu);
}

// Each product and the sum are rounded on their own, then truncated, never rounded to nearest.
inline unsigned MixChannel(unsigned t, unsigned p, double h, double g) {
    return static_cast<unsigned>(
        static_cast<int>(static_cast<double>(t) * h + static_cast<double>(p) * g));
}

inline Color MixPixel(Color t, Color p, double h, double g) {
    return MixChannel(t & 0xFFu, p & 0xFFu, h, g) |
           (MixChannel((t >> 8) & 0xFFu, (p >> 8) & 0xFFu, h, g) << 8) |
           (MixChannel((t >> 16) & 0xFFu, (p >> 16) & 0xFFu, h, g) << 16);
}

// g = c + d (1 - c), or d (c + 1) for a negative balance, and h = 1 - g: each step rounded on its
// own in double precision.
struct Shares {
    double c, cPlus1, oneMinusC;
    bool negative;
    explicit Shares(float balance)
        : c(balance), cPlus1(c + 1.0), oneMinusC(1.0 - c), negative(balance < 0.0f) {}
    double Picture(double d) const { return negative ? d * cPlus1 : c + d * oneMinusC; }
};

void MixRowScalar(const Shares& s, const float* d, const Color* p, const Color* t, Color* out,
                  int count) {
    for (int x = 0; x < count; ++x) {
        const double g = s.Picture(d[x]);
        out[x] = MixPixel(t[x], p[x], 1.0 - g, g);
    }
}

#ifdef PALTRUNE_MIX_SSE2
// Two pixels at a time in the two lanes of a double vector: the same IEEE double operations in
// the same order as the scalar loop, and cvttpd2dq truncates as a scalar cast does.
inline __m128i MixChannel2(__m128i t, __m128i p, int shift, __m128d h, __m128d g) {
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128d tk = _mm_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(t, shift), byte));
    const __m128d pk = _mm_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(p, shift), byte));
    const __m128i v = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(tk, h), _mm_mul_pd(pk, g)));
    return _mm_slli_epi32(v, shift);
}

inline void MixPair(const Shares& s, const float* d, const Color* p, const Color* t, Color* out) {
    const __m128d w = _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(d))));
    const __m128d g = s.negative
                          ? _mm_mul_pd(w, _mm_set1_pd(s.cPlus1))
                          : _mm_add_pd(_mm_set1_pd(s.c), _mm_mul_pd(w, _mm_set1_pd(s.oneMinusC)));
    const __m128d h = _mm_sub_pd(_mm_set1_pd(1.0), g);
    const __m128i tv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t));
    const __m128i pv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    const __m128i v =
        _mm_or_si128(_mm_or_si128(MixChannel2(tv, pv, 0, h, g), MixChannel2(tv, pv, 8, h, g)),
                     MixChannel2(tv, pv, 16, h, g));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), v);
}

void MixRow(const Shares& s, const float* d, const Color* p, const Color* t, Color* out,
            int count) {
    int x = 0;
    for (; x + 2 <= count; x += 2)
        MixPair(s, d + x, p + x, t + x, out + x);
    MixRowScalar(s, d + x, p + x, t + x, out + x, count - x);
}
#else
void MixRow(const Shares& s, const float* d, const Color* p, const Color* t, Color* out,
            int count) {
    MixRowScalar(s, d, p, t, out, count);
}
#endif

}  // namespace

namespace {

// One column of a surface's page area, read as GetPixel reads it: kInvalidColor outside.
class ColumnReader {
  public:
    ColumnReader(const platform::Surface& surface, int x)
        : m_surface(&surface),
          m_x(x),
          m_insideHeight(x < surface.Width() ? std::min(surface.Height(), kPageHeight) : 0) {}

    Color At(int y) const {
        return y < m_insideHeight ? m_surface->Row(y)[m_x] : platform::kInvalidColor;
    }

  private:
    const platform::Surface* m_surface;
    int m_x, m_insideHeight;
};

}  // namespace

void PrepareMixBuffers(const platform::Surface& mask, const platform::Surface& canvas,
                       const platform::Surface& templ, float* maskWeights,
                       platform::Color* pictureColors, platform::Color* templateColors,
                       platform::ProgressSink& progress) {
    const auto& weights = MaskWeightTable();
    progress.SetRange(0, kPageWidth);
    progress.SetPos(0);
    progress.SetStep(1);
    // Column by column, so the bar moves as the work does.
    for (int x = 0; x < kPageWidth; ++x) {
        const ColumnReader maskColumn(mask, x), canvasColumn(canvas, x), templColumn(templ, x);
        for (int y = 0; y < kPageHeight; ++y) {
            const int i = x + kPageWidth * y;
            maskWeights[i] = weights[ChannelSum(maskColumn.At(y))];
            pictureColors[i] = canvasColumn.At(y);
            templateColors[i] = templColumn.At(y);
        }
        progress.StepIt();
    }
}

void MixPage(float c, const float* maskWeights, const platform::Color* pictureColors,
             const platform::Color* templateColors, platform::Surface& mix) {
    // Pixels are independent, so rows are mixed in memory order; a surface smaller than the page
    // keeps only what lies inside it, one larger keeps the rest as it was.
    const int width = std::min(mix.Width(), kPageWidth);
    const int height = std::min(mix.Height(), kPageHeight);
    const Shares shares(c);
    for (int y = 0; y < height; ++y) {
        const int i = kPageWidth * y;
        MixRow(shares, maskWeights + i, pictureColors + i, templateColors + i, mix.Row(y), width);
    }
}

namespace {

// Row y of a surface's page area as GetPixel reads it, kInvalidColor outside.
void ReadRow(const platform::Surface& s, int y, Color* out) {
    const int inside = y < std::min(s.Height(), kPageHeight) ? std::min(s.Width(), kPageWidth) : 0;
    const Color* row = inside > 0 ? s.Row(y) : nullptr;
    std::copy(row, row + inside, out);
    std::fill(out + inside, out + kPageWidth, platform::kInvalidColor);
}

}  // namespace

void MixSurfaces(float c, const platform::Surface& mask, const platform::Surface& canvas,
                 const platform::Surface& templ, platform::Surface& mix) {
    const auto& weights = MaskWeightTable();
    const int width = std::min(mix.Width(), kPageWidth);
    const int height = std::min(mix.Height(), kPageHeight);
    const Shares shares(c);
    std::array<Color, kPageWidth> m{}, p{}, t{};
    std::array<float, kPageWidth> d{};
    for (int y = 0; y < height; ++y) {
        ReadRow(mask, y, m.data());
        ReadRow(canvas, y, p.data());
        ReadRow(templ, y, t.data());
        for (int x = 0; x < width; ++x)
            d[static_cast<std::size_t>(x)] = weights[ChannelSum(m[static_cast<std::size_t>(x)])];
        MixRow(shares, d.data(), p.data(), t.data(), mix.Row(y), width);
    }
}

}  // namespace imaging
