/*
 * Draws shapes from signed distances, which are negative inside, zero on the outline and positive
 * outside. The shape functions each hand a bounding box and a distance function to FillShape or
 * PaintShape, so a new shape needs only those two. Colours are mixed channel by channel in
 * MixColor.
 */
#include "tools/art/Paint.h"

#include <algorithm>
#include <cmath>

namespace art {

// Measures to the box shrunk by radius, then subtracts radius, which rounds the corners. For a 20
// × 10 box with radius 2, the centre gives -5 and a point 3 to the right of the edge gives 3. The
// radius should not exceed half the shorter side.
double RoundRectDistance(const Box& box, double radius, double x, double y) {
    double cx = (box.left + box.right) * 0.5, cy = (box.top + box.bottom) * 0.5;
    double hx = box.Width() * 0.5 - radius, hy = box.Height() * 0.5 - radius;
    double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1) {
    double dx = x1 - x0, dy = y1 - y0;
    double len = dx * dx + dy * dy;
    // Clamping t to the segment's ends is what gives lines round caps. A segment of zero length is
    // treated as a point, which avoids dividing by zero.
    double t = len > 0.0 ? Clamp01(((x - x0) * dx + (y - y0) * dy) / len) : 0.0;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

double PolygonDistance(const std::vector<Point>& points, double x, double y) {
    double best = 1e30;
    bool inside = false;
    // j trails i and starts at the last point, so the outline closes itself. With no points the
    // loop does not run and the result is 1e30, far outside.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        auto [xi, yi] = points[i];
        auto [xj, yj] = points[j];
        best = std::min(best, SegmentDistance(x, y, xi, yi, xj, yj));
        // Counts edges crossed by a ray to the right; an odd count means inside. The first test
        // also rules out level edges, so yj - yi is never 0 in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside ? -best : best;
}

Color MixColor(Color a, Color b, double t) {
    auto channel = [t](unsigned p, unsigned q) {
        // q becomes a double before the subtraction, as unsigned values would wrap when q is below
        // p. Adding 0.5 rounds: 0 to 255 at t = 0.5 gives 128. t must lie within 0 to 1, since
        // nothing clamps it here.
        return static_cast<unsigned>(p + (static_cast<double>(q) - p) * t + 0.5);
    };
    return platform::Rgb(channel(platform::RedOf(a), platform::RedOf(b)),
                         channel(platform::GreenOf(a), platform::GreenOf(b)),
                         channel(platform::BlueOf(a), platform::BlueOf(b)));
}

void BlendPixel(Surface& surface, int x, int y, Color colour, double alpha) {
    // Pixels off the surface are skipped, so callers may let shapes overhang its edges.
    if (!surface.Contains(x, y))
        return;
    surface.SetPixel(x, y, MixColor(surface.GetPixel(x, y), colour, Clamp01(alpha)));
}

void FillRoundRect(Surface& surface, const Box& box, double radius, Color colour, double alpha) {
    FillShape(
        surface, box, [&](double x, double y) { return RoundRectDistance(box, radius, x, y); },
        colour, alpha);
}

void FillGradientRoundRect(Surface& surface, const Box& box, double radius, Color top, Color bottom,
                           double alpha) {
    PaintShape(
        surface, box, [&](double x, double y) { return RoundRectDistance(box, radius, x, y); },
        [&](double, double y) {
            return MixColor(top, bottom, Clamp01((y - box.top) / box.Height()));
        },
        alpha);
}

void StrokeRoundRect(Surface& surface, const Box& box, double radius, double width, Color colour,
                     double alpha) {
    FillShape(
        surface, box,
        [&](double x, double y) {
            double d = RoundRectDistance(box, radius, x, y);
            // Keeps only a band of the given width just inside the outline: with width 2, a depth
            // of 1 gives -1 and is painted, while a depth of 3 gives 1 and is not.
            return std::max(d, -d - width);
        },
        colour, alpha);
}

void FillCircle(Surface& surface, double cx, double cy, double r, Color colour, double alpha) {
    FillShape(
        surface, {cx - r, cy - r, cx + r, cy + r},
        [&](double x, double y) { return std::hypot(x - cx, y - cy) - r; }, colour, alpha);
}

void FillSegment(Surface& surface, double x0, double y0, double x1, double y1, double halfWidth,
                 Color colour, double alpha) {
    Box bounds{std::min(x0, x1) - halfWidth, std::min(y0, y1) - halfWidth,
               std::max(x0, x1) + halfWidth, std::max(y0, y1) + halfWidth};
    FillShape(
        surface, bounds,
        [&](double x, double y) { return SegmentDistance(x, y, x0, y0, x1, y1) - halfWidth; },
        colour, alpha);
}

void FillPolygon(Surface& surface, const std::vector<Point>& points, Color colour, double alpha) {
    // Starts inside out so that the first point sets all four sides.
    Box bounds{1e30, 1e30, -1e30, -1e30};
    for (auto [x, y] : points) {
        bounds.left = std::min(bounds.left, x);
        bounds.top = std::min(bounds.top, y);
        bounds.right = std::max(bounds.right, x);
        bounds.bottom = std::max(bounds.bottom, y);
    }
    FillShape(
        surface, bounds, [&](double x, double y) { return PolygonDistance(points, x, y); }, colour,
        alpha);
}

}  // namespace art
