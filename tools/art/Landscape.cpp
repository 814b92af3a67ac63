/*
 * Paints the picture from back to front into one float image: sky, hills, trees, undergrowth,
 * shore, water, then the final grade. The order matters, since each land layer blends over what is
 * already there and PaintWater samples the painted land and sky for its reflection. The grade
 * comes last so that its grain is not mirrored in the water. Scene carries the size and the shore
 * row to the painters. Each painter seeds its own generators, so changing the random draws in one
 * does not disturb the others.
 */
#include "tools/art/Landscape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/Noise.h"
#include "tools/art/Random.h"

namespace art {
namespace {

// Height of the waterline as a share of the picture's height.
constexpr double kShore = 0.56;

// All positions are in pixels. Dividing both x and y by Unit() keeps the proportions of a noise
// cell the same at any width. A height of 600 puts shoreY at 336.
struct Scene {
    int w, h;
    int shoreY;  // first row of water
    double Unit() const { return static_cast<double>(h); }
};

const Rgbf kHaze{170, 168, 172};

// v is the row as a share of the height, so t reaches 1 at the waterline. The two ramps meet in
// the middle colour at t = 0.55, which avoids a visible step there.
Rgbf SkyGradient(double v) {
    const Rgbf top{64, 104, 168}, middle{128, 162, 206}, horizon{236, 224, 206};
    double t = v / kShore;
    if (t < 0.55)
        return Mix(top, middle, SmoothStep(0.0, 0.55, t));
    return Mix(middle, horizon, SmoothStep(0.55, 1.0, t));
}

void PaintSky(FloatImage& img, const Scene& s) {
    Noise clouds(11), detail(12);
    const double sunX = 0.72 * s.w, sunY = 0.18 * s.h;
    for (int y = 0; y < s.shoreY; ++y)
        for (int x = 0; x < s.w; ++x) {
            double u = x / s.Unit(), v = y / s.Unit();
            Rgbf sky = SkyGradient(v);
            double dx = (x - sunX) / s.Unit(), dy = (y - sunY) / s.Unit();
            // The glow falls to about 37 percent at a distance of 0.2 picture heights from the
            // sun.
            double glow = std::exp(-(dx * dx + dy * dy) / 0.04);
            sky = Mix(sky, Rgbf{255, 236, 200}, 0.35 * glow);
            // Clouds are wide, flattened towards the horizon and thinner low in the sky.
            double flatten = 1.0 + 1.6 * v / kShore;
            // A slow warp gives the clouds billowing, uneven edges.
            double warp = (detail.Fractal(u * 1.5, v * 3.0, 3) - 0.5) * 0.35;
            double n = clouds.Fractal(u * 2.0 + warp, v * 3.6 * flatten, 7);
            // The same noise, read 0.02 heights further up with the same warp and flattening.
            // Where it is lower than n, the cloud thins out upwards, so this is a top edge and
            // gets more light; a difference of 0.04 already lifts lit from 0.5 to 0.98.
            double above = clouds.Fractal(u * 2.0 + warp, (v - 0.02) * 3.6 * flatten, 7);
            // The threshold climbs from 0.32 at the top to 0.46 at the waterline: noise of 0.46 is
            // full cloud at the top and clear sky at the shore.
            double cover = 0.32 + 0.14 * (v / kShore);
            double density = SmoothStep(cover, cover + 0.14, n);
            double lit = Clamp01(0.5 + (n - above) * 12.0);
            double grain = detail.Fractal(u * 20.0, v * 40.0, 3) - 0.5;
            Rgbf shadow = Mix(Rgbf{118, 126, 148}, Rgbf{184, 176, 176}, v / kShore);
            Rgbf bright = Mix(Rgbf{250, 250, 252}, Rgbf{255, 240, 218}, glow);
            Rgbf cloud = Mix(shadow, bright, Clamp01(lit + grain * 0.3));
            img.At(x, y) = Mix(sky, cloud, density * 0.94);
        }
}

// Row of the ridge top at column x: base minus a fractal rise, in rows.
double Ridge(const Noise& n, const Scene& s, int x, double base, double rise, double freq) {
    double u = x / s.Unit();
    // The result is a fractional row, and smaller means higher. With base 0.47 and rise 0.16 the
    // ridge stays between 0.47 and 0.31 of the height.
    return (base - rise * n.Fractal(u * freq, 0.5, 5)) * s.h;
}

// Goes column by column because a ridge's height depends on x alone. Within a column each pixel
// takes the farthest, far and nearer ridge in that order, so nearer ones cover those behind.
void PaintHills(FloatImage& img, const Scene& s) {
    Noise farthest(24), far(21), nearer(22), texture(23);
    for (int x = 0; x < s.w; ++x) {
        double farTop = Ridge(far, s, x, kShore - 0.09, 0.16, 1.8);
        double farthestTop = Ridge(farthest, s, x, kShore - 0.13, 0.14, 1.1);
        // The nearer ridge is wooded: its outline is a row of crowns.
        double crowns =
            0.012 * nearer.Fractal(x * 0.09, 4.0, 3) + 0.006 * nearer.Value(x * 0.3, 9.0);
        double nearTop = Ridge(nearer, s, x, kShore - 0.03 - crowns, 0.10, 3.0);
        for (int y = 0; y < s.shoreY; ++y) {
            double u = x / s.Unit(), v = y / s.Unit();
            double tex = texture.Fractal(u * 30.0, v * 30.0, 4);
            // Gives the row that the outline crosses a partial cover: with the top at 100.3, row
            // 100 gets 0.2 and row 101 gets 1. The other ridges use the same step.
            double aFarthest = Clamp01(y - farthestTop + 0.5);
            if (aFarthest > 0.0)
                img.Blend(x, y, Rgbf{168, 176, 198} * (0.97 + 0.06 * tex), aFarthest * 0.55);
            double aFar = Clamp01(y - farTop + 0.5);
            if (aFar > 0.0) {
                // Grows from 0 at the ridge line to 1 at 0.08 heights below it, fading the gullies
                // into a flat pale tone like mist at the foot.
                double depth = Clamp01((y - farTop) / (0.08 * s.h));
                double gully = texture.Fractal(u * 7.0 + v * 2.0, v * 12.0, 5);
                double light = Clamp01(0.5 + (gully - 0.5) * 1.6);
                Rgbf c = Mix(Rgbf{96, 110, 142}, Rgbf{172, 176, 192}, light);
                c = Mix(c, Rgbf{158, 164, 182}, depth * 0.6);
                img.Blend(x, y, c * (0.95 + 0.1 * tex), aFar * 0.92);
            }
            double aNear = Clamp01(y - nearTop + 0.5);
            if (aNear > 0.0) {
                // Autumn woods further away: patches of rust, gold and olive, hazed by distance.
                double patch = texture.Fractal(u * 14.0 + 3.0, v * 20.0, 4);
                double gold = texture.Fractal(u * 18.0 - 5.0, v * 24.0, 3);
                Rgbf c = Mix(Rgbf{98, 108, 80}, Rgbf{176, 98, 58}, SmoothStep(0.42, 0.62, patch));
                c = Mix(c, Rgbf{190, 150, 70}, SmoothStep(0.55, 0.72, gold));
                double leafy = 0.8 + 0.4 * texture.Value(x * 0.35, y * 0.35);
                // Haze is strongest along the ridge line and gone 0.06 heights further down, which
                // separates these woods from the hills behind.
                double haze = 0.35 * (1.0 - Clamp01((y - nearTop) / (0.06 * s.h)));
                img.Blend(x, y, Mix(c * leafy, kHaze, haze), aNear);
            }
        }
    }
}

struct Blob {
    double x, y, r;
    Rgbf colour;
};

// x and baseY mark the foot of the trunk in pixels. blobs stays empty for a conifer, which is
// drawn from its width and height alone.
struct Tree {
    double x, baseY, width, height;
    bool conifer;
    double haze;  // 0 near … 1 far
    std::vector<Blob> blobs;
};

const Rgbf kAutumn[] = {
    {232, 120, 28}, {204, 62, 30},  {240, 192, 56}, {214, 150, 40},
    {150, 40, 32},  {110, 140, 52}, {236, 160, 60}, {180, 90, 30},
};

// One factor scales all three channels, and green gets a further half-size shift so the hue drifts
// as well. With amount 0.1, red and blue scale by 0.9 to 1.1 and green by 0.85 to 1.15.
Rgbf Jitter(Random& rng, Rgbf c, double amount) {
    double k = 1.0 + rng.Range(-amount, amount);
    return {c.r * k, c.g * (k + rng.Range(-amount, amount) * 0.5), c.b * k};
}

// Braced initialisers run left to right, so the draws for baseY, width and conifer come in a fixed
// order. Adding, removing or moving a draw changes the rest of this tree and every tree planted
// after it.
Tree MakeTree(Random& rng, const Scene& s, double x, double height, double haze) {
    Tree t{x,
           s.shoreY + rng.Range(-1.0, 2.0),
           height * rng.Range(0.45, 0.7),
           height,
           rng.Unit() < 0.16,
           haze,
           {}};
    if (t.conifer) {
        t.width = height * rng.Range(0.28, 0.38);
        return t;
    }
    Rgbf base = kAutumn[rng.Below(8)];
    Rgbf second = kAutumn[rng.Below(8)];
    int count = 7 + rng.Below(6);
    double cx = x, cy = t.baseY - height * 0.58;
    for (int i = 0; i < count; ++i) {
        // The square root spreads the blobs evenly over the crown's ellipse; a plain uniform
        // radius would crowd them at its centre.
        double a = rng.Range(0.0, 6.283185307179586), d = std::sqrt(rng.Unit());
        Blob b{cx + std::cos(a) * d * t.width * 0.32, cy + std::sin(a) * d * height * 0.3,
               t.width * rng.Range(0.22, 0.36), Jitter(rng, rng.Unit() < 0.3 ? second : base, 0.1)};
        t.blobs.push_back(b);
    }
    return t;
}

// Both rows share one generator, so a change to the back row also reshapes the front row. Planting
// starts and ends beyond the picture's sides so that crowns cut by the border appear there too.
std::vector<Tree> PlantTrees(const Scene& s) {
    Random rng(31);
    std::vector<Tree> trees;
    // Back row first (small, hazy), then the front row; each row is painted in order.
    for (double x = -10.0; x < s.w + 10.0; x += rng.Range(0.007, 0.014) * s.Unit()) {
        double u = x / s.w;
        // The first SmoothStep has its edges reversed and so falls from the left side to the
        // middle, while the second rises towards the right. Trees are thus tallest at the sides
        // and leave the middle open.
        double tall = 0.07 + 0.10 * SmoothStep(0.45, 0.0, u) + 0.07 * SmoothStep(0.65, 1.0, u);
        trees.push_back(MakeTree(rng, s, x, tall * s.h * rng.Range(0.7, 1.2), 0.45));
    }
    for (double x = -20.0; x < s.w + 20.0; x += rng.Range(0.02, 0.04) * s.Unit()) {
        double u = x / s.w;
        double tall = 0.045 + 0.28 * SmoothStep(0.42, 0.02, u) + 0.17 * SmoothStep(0.7, 1.0, u);
        // Thins out the low middle, where tall drops to 0.045. The random draw happens only for
        // these short trees, and the loop still advances x after a skip.
        if (tall < 0.07 && rng.Unit() < 0.35)
            continue;
        trees.push_back(MakeTree(rng, s, x, tall * s.h * rng.Range(0.75, 1.15), 0.0));
    }
    return trees;
}

void PaintConifer(FloatImage& img, const Scene& s, const Tree& t, const Noise& leaf) {
    int top = static_cast<int>(t.baseY - t.height), bottom = static_cast<int>(t.baseY);
    for (int y = std::max(top, 0); y < std::min(bottom, s.shoreY); ++y) {
        // Runs from 0 at the tip to 1 at the foot, widening the tree from 12 percent of its half
        // width to all of it.
        double k = (y - (t.baseY - t.height)) / t.height;
        double half = t.width * 0.5 * (0.12 + 0.88 * k);
        // Trees near or beyond the sides give columns outside the picture here, so Blend has to
        // cope with them.
        for (int x = static_cast<int>(t.x - half - 3); x <= static_cast<int>(t.x + half + 3); ++x) {
            double jag = leaf.Fractal(x * 0.25, y * 0.25, 3) - 0.5;
            // Distance inside the outline in pixels, with noise moving the half width by up to 35
            // percent either way to suggest branches.
            double edge = half * (1.0 + jag * 0.7) - std::fabs(x - t.x);
            double alpha = Clamp01(edge);
            double shade = 0.6 + 0.5 * leaf.Fractal(x * 0.4, y * 0.9, 3) + 0.15 * (x - t.x) / half;
            Rgbf c = Rgbf{42, 72, 52} * shade;
            img.Blend(x, y, Mix(c, kHaze, t.haze * 0.7), alpha);
        }
    }
}

// Trunk from the crown down to the shore.
void PaintTrunk(FloatImage& img, const Scene& s, const Tree& t) {
    // The lower limit of 0.6 keeps the trunks of small, distant trees visible.
    const double half = std::max(0.6, t.width * 0.03);
    const Rgbf bark = Mix(Rgbf{40, 32, 27}, kHaze, t.haze * 0.6);
    // Starts at 0.45 of the height above the foot, while the crown reaches down to 0.15, so the
    // two overlap. The crown is painted afterwards and hides the trunk's upper end.
    for (int y = static_cast<int>(t.baseY - t.height * 0.45);
         y < std::min(static_cast<int>(t.baseY), s.shoreY); ++y)
        for (int x = static_cast<int>(t.x - 2); x <= static_cast<int>(t.x + 2); ++x)
            img.Blend(x, y, bark, Clamp01(half - std::fabs(x - t.x) + 0.5));
}

// The crown's colour and cover at one pixel: its outline is warped by noise so that the blobs
// merge into one ragged mass, lit from the upper right with leafy speckle.
double CrownPixel(const Tree& t, const Noise& leaf, int x, int y, Rgbf* colourOut) {
    // Returns the cover and sets colourOut only when that is above 0. The warp moves the point by
    // up to 17.5 percent of the tree's width.
    double wx = x + (leaf.Fractal(x * 0.05, y * 0.05, 3) - 0.5) * t.width * 0.35;
    double wy = y + (leaf.Fractal(x * 0.05 + 7.0, y * 0.05, 3) - 0.5) * t.width * 0.35;
    double best = -1.0, bx = 0.0, by = 0.0;
    Rgbf colour;
    // f is 1 at a blob's centre, 0 on its rim and negative outside. The blob with the highest f
    // supplies the colour and the local offset. Farther than two radii from every blob best stays
    // at -1, which noise cannot lift to a visible cover, so the unset colour is never used.
    for (const Blob& b : t.blobs) {
        double dx = (wx - b.x) / b.r, dy = (wy - b.y) / b.r;
        double f = 1.0 - std::sqrt(dx * dx + dy * dy);
        if (f > best)
            best = f, bx = dx, by = dy, colour = b.colour;
    }
    double clump = leaf.Fractal(x * 0.18, y * 0.18, 4);
    // Noise shifts the rim by up to 0.35 of a blob radius: a point at best = -0.2 is fully covered
    // where clump is 1 and empty where it is 0.5.
    double alpha = SmoothStep(0.0, 0.1, best + (clump - 0.5) * 0.7);
    if (alpha <= 0.0)
        return 0.0;
    double cx = (x - t.x) / (t.width * 0.5);
    double cy = (y - (t.baseY - t.height * 0.58)) / (t.height * 0.45);
    // A rough surface direction, 70 percent from the place in the whole crown and 30 percent from
    // the place in the blob, so the crown shades as one volume with small bumps. y grows
    // downwards, hence the minus sign on ny in the light below.
    double nx = cx * 0.7 + bx * 0.3, ny = cy * 0.7 + by * 0.3;
    double light = 0.62 + 0.32 * (nx * 0.55 - ny * 0.83) + 0.18 * (clump - 0.5);
    double speck = leaf.Value(x * 0.7, y * 0.7);
    double leaves = 0.72 + 0.5 * speck * speck + 0.25 * (leaf.Fractal(x * 0.3, y * 0.3, 2) - 0.5);
    *colourOut = Mix(colour * (light * leaves), kHaze, t.haze * 0.6);
    return alpha;
}

void PaintBroadleaf(FloatImage& img, const Scene& s, const Tree& t, const Noise& leaf) {
    PaintTrunk(img, s, t);
    int left = std::max(static_cast<int>(t.x - t.width * 0.75), 0);
    int right = std::min(static_cast<int>(t.x + t.width * 0.75), s.w);
    int top = std::max(static_cast<int>(t.baseY - t.height * 1.05), 0);
    int bottom = std::min(static_cast<int>(t.baseY - t.height * 0.15), s.shoreY);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            Rgbf c;
            double alpha = CrownPixel(t, leaf, x, y, &c);
            if (alpha > 0.0)
                img.Blend(x, y, c, alpha);
        }
}

void PaintTrees(FloatImage& img, const Scene& s) {
    Noise leaf(41);
    for (const Tree& t : PlantTrees(s)) {
        if (t.conifer)
            PaintConifer(img, s, t, leaf);
        else
            PaintBroadleaf(img, s, t, leaf);
    }
}

// Low bushes along the shore hide the foot of the trees.
void PaintUndergrowth(FloatImage& img, const Scene& s) {
    Noise bush(52);
    for (int x = 0; x < s.w; ++x) {
        double u = static_cast<double>(x) / s.w;
        // Heights here are in pixels, unlike those of the trees, so the bushes do not grow with
        // the picture. In the middle the factor is 0.4 and tall stays within 11.4; at the sides it
        // can reach 27.4.
        double tall = 5.0 + 16.0 * bush.Fractal(x * 0.012, 1.7, 4) *
                                (0.4 + SmoothStep(0.45, 0.0, u) + SmoothStep(0.7, 1.0, u));
        double top = s.shoreY - tall - 4.0 * bush.Value(x * 0.12, 5.0);
        for (int y = static_cast<int>(top) - 1; y < s.shoreY; ++y) {
            double alpha = Clamp01(y - top + 0.5);
            double patch = bush.Fractal(x * 0.02, y * 0.05 + 9.0, 3);
            Rgbf c = Mix(Rgbf{92, 58, 30}, Rgbf{70, 82, 40}, SmoothStep(0.4, 0.65, patch));
            c = Mix(c, Rgbf{150, 62, 30},
                    SmoothStep(0.62, 0.75, bush.Fractal(x * 0.05, y * 0.08, 3)) * 0.6);
            double leafy =
                0.6 + 0.6 * bush.Value(x * 0.5, y * 0.5) - 0.25 * Clamp01((y - top) / 18.0);
            img.Blend(x, y, c * leafy, alpha);
        }
    }
}

void PaintShore(FloatImage& img, const Scene& s) {
    Noise grass(51);
    for (int x = 0; x < s.w; ++x) {
        double rise = 2.0 + 5.0 * grass.Fractal(x * 0.05, 0.3, 4) + 3.0 * grass.Value(x * 0.7, 2.0);
        // Twelve rows are enough because rise is at most 2 + 5 + 3 = 10.
        for (int y = s.shoreY - 12; y < s.shoreY; ++y) {
            double alpha = Clamp01(y - (s.shoreY - rise) + 0.5);
            double shade = 0.7 + 0.5 * grass.Value(x * 0.9, y * 0.4);
            img.Blend(x, y, Rgbf{66, 62, 40} * shade, alpha);
        }
    }
}

// Needs the finished sky and land above shoreY, because each water pixel is mixed from samples
// mirrored across the shore.
void PaintWater(FloatImage& img, const Scene& s) {
    Noise waves(61), glints(62);
    const Rgbf deep{28, 50, 66};
    for (int y = s.shoreY; y < s.h; ++y) {
        // d is measured to the middle of the row. Without waves, the first water row has d = 0.5
        // and mirrors row shoreY - 1, the next one shoreY - 2, and so on.
        double d = y - s.shoreY + 0.5, dn = d / s.Unit();
        for (int x = 0; x < s.w; ++x) {
            double u = x / s.Unit();
            // Ripples widen and stretch towards the viewer.
            double rows = std::sqrt(dn) * 95.0;
            double wave = waves.Fractal(u * 7.0 / (0.25 + dn * 3.0), rows, 3) - 0.5;
            double dx = wave * (3.0 + dn * 90.0);
            double mirror = s.shoreY - d - 0.5 + wave * (1.0 + dn * 12.0);
            // Three nearby samples, with weights that add up to 1, blur the reflection slightly
            // without changing its brightness.
            Rgbf r = img.Sample(x + dx, mirror) * 0.5 +
                     img.Sample(x + dx * 0.8, mirror - 1.5) * 0.3 +
                     img.Sample(x + dx * 1.2, mirror + 1.5) * 0.2;
            // The share of the deep colour, from 0.12 at the far shore to nearly 0.67 at the
            // bottom edge: distant water mirrors, near water shows its own colour.
            double fresnel = 0.12 + 0.55 * SmoothStep(0.0, 1.0 - kShore, dn);
            Rgbf c = Mix(r * Rgbf{200, 212, 220}, deep, fresnel);
            double glint =
                SmoothStep(0.62, 0.8, glints.Fractal(u * 3.0 / (0.25 + dn * 2.0), rows * 1.3, 3));
            c = Mix(c, Rgbf{214, 222, 232}, glint * 0.22 * (1.0 - fresnel));
            // A thin bright seam where the far water catches the sky.
            c = Mix(c, Rgbf{196, 204, 214}, 0.35 * Clamp01(1.0 - d / 2.5) * (0.6 + wave));
            img.At(x, y) = c;
        }
    }
}

// A gentle vignette and a fine grain, as a real lens and film would leave.
void FinishGrade(FloatImage& img, const Scene& s) {
    // Takes one draw per pixel in row order and adds it to all three channels, so the grain of up
    // to 1.5 levels changes brightness and not hue. The vignette darkens the corners to about
    // 0.825.
    Random rng(71);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            double dx = (x - s.w * 0.5) / s.w, dy = (y - s.h * 0.5) / s.h;
            double vignette = 1.0 - 0.35 * (dx * dx + dy * dy);
            double grain = (rng.Unit() - 0.5) * 3.0;
            Rgbf& p = img.At(x, y);
            p = Rgbf{p.r * vignette + grain, p.g * vignette + grain, p.b * vignette + grain};
        }
}

}  // namespace

FloatImage PaintLandscape(int width, int height) {
    Scene s{width, height, static_cast<int>(height * kShore)};
    FloatImage img(width, height);
    PaintSky(img, s);
    PaintHills(img, s);
    PaintTrees(img, s);
    PaintUndergrowth(img, s);
    PaintShore(img, s);
    PaintWater(img, s);
    FinishGrade(img, s);
    return img;
}

}  // namespace art
