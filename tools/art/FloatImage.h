#pragma once
// A picture with double channels (0 … 255) for painting the landscape: layers blend without
// losing the low bits, and the reduced intro sizes average real values.
#include <vector>

#include "platform/Surface.h"

namespace art {

struct Rgbf {
    double r = 0.0, g = 0.0, b = 0.0;
};

inline Rgbf operator+(Rgbf a, Rgbf b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgbf operator*(Rgbf a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgbf operator*(Rgbf a, Rgbf b) {
    return {a.r * b.r / 255.0, a.g * b.g / 255.0, a.b * b.b / 255.0};
}
inline Rgbf Mix(Rgbf a, Rgbf b, double t) {
    return a * (1.0 - t) + b * t;
}

double Clamp01(double v);
// Hermite step from 0 at e0 to 1 at e1.
double SmoothStep(double e0, double e1, double x);

class FloatImage {
  public:
    FloatImage(int width, int height, Rgbf fill = {});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgbf& At(int x, int y) { return m_pixels[Index(x, y)]; }
    const Rgbf& At(int x, int y) const { return m_pixels[Index(x, y)]; }

    // Bilinear sample at a pixel-centre coordinate; coordinates outside take the nearest edge.
    Rgbf Sample(double x, double y) const;
    // Mixes colour into the pixel with weight alpha (0 … 1); points outside are ignored.
    void Blend(int x, int y, Rgbf colour, double alpha);

    // The block at (left, top) of the given size; it must lie inside.
    FloatImage Cropped(int left, int top, int width, int height) const;
    // Area average down to width × height (both no larger than the picture's).
    FloatImage Reduced(int width, int height) const;

    // Rounded to the nearest level and clamped to 0 … 255.
    platform::Surface ToSurface() const;
    static FloatImage FromSurface(const platform::Surface& surface);

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width;
    int m_height;
    std::vector<Rgbf> m_pixels;
};

}  // namespace art
