/*
 * Holds the painting as doubles and converts to and from 8-bit surfaces only at the ends, through
 * FromSurface and ToSurface. Sample and Blend accept coordinates outside the picture, while At and
 * Cropped do no range check and rely on the caller. Reduced averages areas in two passes, across
 * and then down, with ForEachShare supplying the weights for both.
 */
#include "tools/art/FloatImage.h"

#include <algorithm>
#include <cmath>

namespace art {

double Clamp01(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// The two edges must differ, or the division is by zero. With e0 above e1 the step falls instead:
// edges 10 and 0 give 1 at x = 0 and 0 at x = 10.
double SmoothStep(double e0, double e1, double x) {
    double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

FloatImage::FloatImage(int width, int height, Rgbf fill)
    : m_width(width),
      m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

Rgbf FloatImage::Sample(double x, double y) const {
    x = std::clamp(x, 0.0, m_width - 1.0);
    y = std::clamp(y, 0.0, m_height - 1.0);
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    // At the last column or row the neighbour would lie outside, so it folds back onto the same
    // pixel; the fraction is 0 there anyway.
    int x1 = std::min(x0 + 1, m_width - 1), y1 = std::min(y0 + 1, m_height - 1);
    double tx = x - x0, ty = y - y0;
    Rgbf top = Mix(At(x0, y0), At(x1, y0), tx);
    Rgbf bottom = Mix(At(x0, y1), At(x1, y1), tx);
    return Mix(top, bottom, ty);
}

void FloatImage::Blend(int x, int y, Rgbf colour, double alpha) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || alpha <= 0.0)
        return;
    Rgbf& p = At(x, y);
    p = Mix(p, colour, std::min(alpha, 1.0));
}

FloatImage FloatImage::Cropped(int left, int top, int width, int height) const {
    FloatImage out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.At(x, y) = At(left + x, top + y);
    return out;
}

namespace {

// Weights of the source cells [i, i+1) that fall inside [from, to), for one output cell.
template <typename Visit>
void ForEachShare(double from, double to, int limit, Visit visit) {
    int first = static_cast<int>(std::floor(from));
    for (int i = first; i < limit && i < to; ++i) {
        // For the span 1.5 to 3, cell 1 gives 0.5 and cell 2 gives 1; the shares add up to the
        // span's length.
        double share = std::min(to, i + 1.0) - std::max(from, static_cast<double>(i));
        if (share > 0.0)
            visit(i, share);
    }
}

}  // namespace

FloatImage FloatImage::Reduced(int width, int height) const {
    double kx = static_cast<double>(m_width) / width;
    double ky = static_cast<double>(m_height) / height;
    FloatImage columns(width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgbf sum;
            ForEachShare(x * kx, (x + 1) * kx, m_width,
                         [&](int i, double share) { sum = sum + At(i, y) * share; });
            // The shares sum to kx, so this scaling turns the sum into an average.
            columns.At(x, y) = sum * (1.0 / kx);
        }
    FloatImage out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgbf sum;
            ForEachShare(y * ky, (y + 1) * ky, m_height,
                         [&](int i, double share) { sum = sum + columns.At(x, i) * share; });
            out.At(x, y) = sum * (1.0 / ky);
        }
    return out;
}

platform::Surface FloatImage::ToSurface() const {
    platform::Surface out(m_width, m_height);
    // Clamping comes first because converting a negative double to unsigned is undefined; adding
    // 0.5 then makes truncation round, so 254.6 becomes 255 and 255 stays 255.
    auto level = [](double v) { return static_cast<unsigned>(std::clamp(v, 0.0, 255.0) + 0.5); };
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const Rgbf& p = At(x, y);
            out.SetPixel(x, y, platform::Rgb(level(p.r), level(p.g), level(p.b)));
        }
    return out;
}

FloatImage FloatImage::FromSurface(const platform::Surface& surface) {
    FloatImage out(surface.Width(), surface.Height());
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            platform::Color c = surface.GetPixel(x, y);
            out.At(x, y) = {static_cast<double>(platform::RedOf(c)),
                            static_cast<double>(platform::GreenOf(c)),
                            static_cast<double>(platform::BlueOf(c))};
        }
    return out;
}

}  // namespace art
