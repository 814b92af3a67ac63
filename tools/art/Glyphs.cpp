/*
 * Draws each pictogram from a few filled shapes given in units of -1 to 1, which a Frame scales
 * and moves to pixels, so one description serves any size. Simple outlines and strokes are written
 * out in DrawGlyph's switch, while those needing loops, distance functions or several pieces have
 * their own helper. Shapes passed to FillShape return a distance in pixels that is negative
 * inside, so combining two with max keeps only their overlap. Vertical units grow downwards, as
 * pixels do.
 */
#include "tools/art/Glyphs.h"

#include <cmath>

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Maps glyph units (-1 … 1) to pixels.
struct Frame {
    double cx, cy, half;
    Point P(double u, double v) const { return {cx + u * half, cy + v * half}; }
    double X(double u) const { return cx + u * half; }
    double Y(double v) const { return cy + v * half; }
};

std::vector<Point> Scaled(const Frame& f, std::initializer_list<Point> units) {
    std::vector<Point> out;
    for (auto [u, v] : units)
        out.push_back(f.P(u, v));
    return out;
}

// The stroke's thickness scales with the glyph, 0.14 of its half size, so strokes keep their
// proportion to the rest.
void Bar(Surface& s, const Frame& f, double u0, double v0, double u1, double v1, Color c,
         double a) {
    FillSegment(s, f.X(u0), f.Y(v0), f.X(u1), f.Y(v1), f.half * 0.14, c, a);
}

void DrawGear(Surface& s, const Frame& f, Color c, double a) {
    FillShape(
        s, {f.X(-1), f.Y(-1), f.X(1), f.Y(1)},
        [&](double x, double y) {
            double dx = (x - f.cx) / f.half, dy = (y - f.cy) / f.half;
            double r = std::hypot(dx, dy), ang = std::atan2(dy, dx);
            // Eight teeth, as the cosine runs through eight periods per turn. Doubling and
            // clamping it flattens tips and gaps: the outline stays at 0.84 where the cosine is
            // above 0.25 and at 0.62 where it is below -0.25.
            double teeth = 0.62 + 0.22 * Clamp01(std::cos(ang * 8.0) * 2.0 + 0.5);
            // The second term cuts the hole: at r = 0.1 it is 0.16, which is positive and so
            // outside. Multiplying by half turns glyph units back into the pixels that the edge
            // smoothing works in.
            return std::max(r - teeth, 0.26 - r) * f.half;
        },
        c, a);
}

void DrawBattery(Surface& s, const Frame& f, Color c, double a) {
    Box body{f.X(-0.9), f.Y(-0.45), f.X(0.7), f.Y(0.45)};
    // The outline is kept at least one pixel thick; at a half size of 6.5 the scaled width would
    // be only 0.91.
    StrokeRoundRect(s, body, f.half * 0.12, std::max(1.0, f.half * 0.14), c, a);
    FillRoundRect(s, {f.X(0.72), f.Y(-0.2), f.X(0.9), f.Y(0.2)}, 0.0, c, a);
    // The charge ends at 0.3, well short of the body's right wall at 0.7, so the battery looks
    // partly full.
    FillRoundRect(s, {f.X(-0.68), f.Y(-0.24), f.X(0.3), f.Y(0.24)}, 0.0, c, a);
}

void DrawSignal(Surface& s, const Frame& f, Color c, double a) {
    for (int i = 0; i < 4; ++i) {
        // All four bars stand on 0.8 and each is 0.42 taller than the one before, the last
        // reaching up to -0.88. The corner radius is a fixed half pixel and does not scale.
        double u = -0.85 + i * 0.46;
        FillRoundRect(s, {f.X(u), f.Y(0.8 - 0.42 * (i + 1)), f.X(u + 0.3), f.Y(0.8)}, 0.5, c, a);
    }
}

void DrawStar(Surface& s, const Frame& f, Color c, double a) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        // Tips and notches alternate in steps of 36 degrees, starting at -90 degrees, which points
        // up because y grows downwards.
        double r = i % 2 == 0 ? 0.95 : 0.4, ang = -kPi / 2 + i * kPi / 5;
        // The shift of 0.08 centres the star by height: its top tip lies at -0.87 and its two
        // lower tips at about 0.85, where unshifted they would be at -0.95 and 0.77.
        points.push_back(f.P(r * std::cos(ang), r * std::sin(ang) + 0.08));
    }
    FillPolygon(s, points, c, a);
}

void DrawClock(Surface& s, const Frame& f, Color c, double a) {
    FillShape(
        s, {f.X(-1), f.Y(-1), f.X(1), f.Y(1)},
        [&](double x, double y) {
            double r = std::hypot(x - f.cx, y - f.cy);
            // A ring from 0.68 to 0.88 of the half size: the distance to the middle radius less
            // half the ring's width.
            return std::fabs(r - f.half * 0.78) - f.half * 0.1;
        },
        c, a);
    Bar(s, f, 0, 0, 0, -0.5, c, a);
    Bar(s, f, 0, 0, 0.38, 0.12, c, a);
}

void DrawNote(Surface& s, const Frame& f, Color c, double a) {
    FillCircle(s, f.X(-0.35), f.Y(0.55), f.half * 0.3, c, a);
    FillCircle(s, f.X(0.55), f.Y(0.4), f.half * 0.3, c, a);
    Bar(s, f, -0.1, 0.55, -0.1, -0.7, c, a);
    Bar(s, f, 0.8, 0.4, 0.8, -0.85, c, a);
    // The beam joins both stems and overruns their centre lines by 0.07, half the stroke width, so
    // its ends are flush with their outer sides.
    FillPolygon(s, Scaled(f, {{-0.17, -0.62}, {0.87, -0.92}, {0.87, -0.6}, {-0.17, -0.3}}), c, a);
}

void DrawGrid(Surface& s, const Frame& f, Color c, double a) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cells of 0.46 at a pitch of 0.62 leave gaps of 0.16 and span exactly -0.85 to 0.85,
            // which keeps the grid centred.
            double u = -0.85 + i * 0.62, v = -0.85 + j * 0.62;
            FillRoundRect(s, {f.X(u), f.Y(v), f.X(u + 0.46), f.Y(v + 0.46)}, f.half * 0.08, c, a);
        }
}

void DrawPicture(Surface& s, const Frame& f, Color c, double a) {
    StrokeRoundRect(s, {f.X(-0.95), f.Y(-0.75), f.X(0.95), f.Y(0.75)}, f.half * 0.1,
                    std::max(1.0, f.half * 0.14), c, a);
    FillPolygon(s, Scaled(f, {{-0.7, 0.55}, {-0.2, -0.1}, {0.15, 0.3}, {0.35, 0.1}, {0.72, 0.55}}),
                c, a);
    FillCircle(s, f.X(0.4), f.Y(-0.35), f.half * 0.15, c, a);
}

void DrawContacts(Surface& s, const Frame& f, Color c, double a) {
    FillCircle(s, f.X(0), f.Y(-0.35), f.half * 0.38, c, a);
    FillShape(
        s, {f.X(-1), f.Y(0), f.X(1), f.Y(1)},
        [&](double x, double y) {
            // Dividing x by 0.85 narrows the circle to an ellipse for the shoulders. Its top is at
            // 0.95 - 0.85 = 0.1, just below the head, which ends at 0.03.
            double r = std::hypot((x - f.cx) / 0.85, y - f.Y(0.95)) - f.half * 0.85;
            // Cuts the ellipse off flat at 0.85.
            return std::max(r, y - f.Y(0.85));
        },
        c, a);
}

}  // namespace

void DrawGlyph(Surface& s, Glyph glyph, double cx, double cy, double half, Color c, double a) {
    Frame f{cx, cy, half};
    // There is no default, so a glyph added to the enum draws nothing until it gets a case here.
    switch (glyph) {
        case Glyph::Home:
            // One outline for roof, walls and door: the points at ±0.18 step in from the base to
            // leave the doorway open.
            FillPolygon(s,
                        Scaled(f, {{0, -0.9},
                                   {0.9, -0.05},
                                   {0.6, -0.05},
                                   {0.6, 0.8},
                                   {0.18, 0.8},
                                   {0.18, 0.3},
                                   {-0.18, 0.3},
                                   {-0.18, 0.8},
                                   {-0.6, 0.8},
                                   {-0.6, -0.05},
                                   {-0.9, -0.05}}),
                        c, a);
            break;
        case Glyph::Back:
            FillPolygon(s,
                        Scaled(f, {{-0.9, 0},
                                   {-0.1, -0.75},
                                   {-0.1, -0.3},
                                   {0.85, -0.3},
                                   {0.85, 0.3},
                                   {-0.1, 0.3},
                                   {-0.1, 0.75}}),
                        c, a);
            break;
        case Glyph::Up:
            FillPolygon(s, Scaled(f, {{0, -0.7}, {0.85, 0.55}, {-0.85, 0.55}}), c, a);
            break;
        case Glyph::Down:
            FillPolygon(s, Scaled(f, {{0, 0.7}, {-0.85, -0.55}, {0.85, -0.55}}), c, a);
            break;
        case Glyph::Play:
            FillPolygon(s, Scaled(f, {{-0.55, -0.8}, {0.8, 0}, {-0.55, 0.8}}), c, a);
            break;
        case Glyph::Gear:
            DrawGear(s, f, c, a);
            break;
        case Glyph::Close:
            Bar(s, f, -0.6, -0.6, 0.6, 0.6, c, a);
            Bar(s, f, -0.6, 0.6, 0.6, -0.6, c, a);
            break;
        case Glyph::Minimise:
            Bar(s, f, -0.6, 0.5, 0.6, 0.5, c, a);
            break;
        case Glyph::Check:
            // Both strokes share the point (-0.2, 0.55), which forms the corner of the tick.
            Bar(s, f, -0.7, 0.05, -0.2, 0.55, c, a);
            Bar(s, f, -0.2, 0.55, 0.75, -0.55, c, a);
            break;
        case Glyph::Folder:
            FillPolygon(s,
                        Scaled(f, {{-0.95, -0.7},
                                   {-0.3, -0.7},
                                   {-0.15, -0.5},
                                   {0.95, -0.5},
                                   {0.95, 0.75},
                                   {-0.95, 0.75}}),
                        c, a);
            break;
        case Glyph::Signal:
            DrawSignal(s, f, c, a);
            break;
        case Glyph::Battery:
            DrawBattery(s, f, c, a);
            break;
        case Glyph::Star:
            DrawStar(s, f, c, a);
            break;
        case Glyph::Note:
            DrawNote(s, f, c, a);
            break;
        case Glyph::Clock:
            DrawClock(s, f, c, a);
            break;
        case Glyph::Grid:
            DrawGrid(s, f, c, a);
            break;
        case Glyph::Picture:
            DrawPicture(s, f, c, a);
            break;
        case Glyph::Contacts:
            DrawContacts(s, f, c, a);
            break;
    }
}

}  // namespace art
