#pragma once
// Anti-aliased shapes on a surface: every shape is a signed distance (negative inside), and a
// pixel takes the share of the shape that covers it, so edges come out soft and even.
#include <utility>
#include <vector>

#include "platform/Surface.h"
#include "tools/art/FloatImage.h"

namespace art {

using platform::Color;
using platform::Surface;

// Edges in pixel units: (0, 0) is the top-left corner of the first pixel.
struct Box {
    double left, top, right, bottom;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    Box Inset(double d) const { return {left + d, top + d, right - d, bottom - d}; }
};

using Point = std::pair<double, double>;

double RoundRectDistance(const Box& box, double radius, double x, double y);
double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1);
// Distance to a simple polygon, inside negative.
double PolygonDistance(const std::vector<Point>& points, double x, double y);

Color MixColor(Color a, Color b, double t);
void BlendPixel(Surface& surface, int x, int y, Color colour, double alpha);

// Paints every pixel within bounds (plus one pixel) by its coverage of the shape.
template <typename Distance, typename ColourAt>
void PaintShape(Surface& surface, const Box& bounds, Distance distance, ColourAt colourAt,
                double alpha = 1.0) {
    for (int y = static_cast<int>(bounds.top) - 1; y <= static_cast<int>(bounds.bottom) + 1; ++y)
        for (int x = static_cast<int>(bounds.left) - 1; x <= static_cast<int>(bounds.right) + 1;
             ++x) {
            double cover = Clamp01(0.5 - distance(x + 0.5, y + 0.5));
            if (cover > 0.0)
                BlendPixel(surface, x, y, colourAt(x + 0.5, y + 0.5), cover * alpha);
        }
}

template <typename Distance>
void FillShape(Surface& surface, const Box& bounds, Distance distance, Color colour,
               double alpha = 1.0) {
    PaintShape(
        surface, bounds, distance, [colour](double, double) { return colour; }, alpha);
}

void FillRoundRect(Surface& surface, const Box& box, double radius, Color colour,
                   double alpha = 1.0);
// Vertical gradient from top to bottom colour.
void FillGradientRoundRect(Surface& surface, const Box& box, double radius, Color top, Color bottom,
                           double alpha = 1.0);
// A ring of the given width just inside the box's edge.
void StrokeRoundRect(Surface& surface, const Box& box, double radius, double width, Color colour,
                     double alpha = 1.0);
void FillCircle(Surface& surface, double cx, double cy, double r, Color colour, double alpha = 1.0);
void FillSegment(Surface& surface, double x0, double y0, double x1, double y1, double halfWidth,
                 Color colour, double alpha = 1.0);
void FillPolygon(Surface& surface, const std::vector<Point>& points, Color colour,
                 double alpha = 1.0);

}  // namespace art
