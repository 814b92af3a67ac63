/*
 * Produces the icon as palette indices with a transparency flag for each pixel. Size 16 is read
 * from a hand-made table; other sizes are painted in full colour by PaintDevice and then reduced
 * pixel by pixel with Nearest. PaintDevice also fills a second surface that serves only as the
 * mask for transparency. Both routes use the same palette.
 */
#include "tools/art/AppIcon.h"

#include "tools/art/Paint.h"

namespace art {
namespace {

using platform::Rgb;

// The order matters: PaintDevice picks colours by position, and the digits of kSmallIcon are
// positions here.
constexpr std::array<Color, 16> kPalette = {
    Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(40, 48, 64),    Rgb(84, 98, 124),
    Rgb(150, 166, 192), Rgb(120, 170, 230), Rgb(200, 220, 245), Rgb(40, 90, 150),
    Rgb(236, 128, 32),  Rgb(200, 50, 36),   Rgb(248, 204, 64),  Rgb(72, 140, 60),
    Rgb(30, 80, 46),    Rgb(110, 70, 40),   Rgb(128, 128, 128), Rgb(200, 200, 200),
};

std::uint8_t Nearest(Color c) {
    std::uint8_t best = 0;
    long bestDistance = -1;
    for (std::uint8_t i = 0; i < 16; ++i) {
        long dr = static_cast<long>(platform::RedOf(c)) - platform::RedOf(kPalette[i]);
        long dg = static_cast<long>(platform::GreenOf(c)) - platform::GreenOf(kPalette[i]);
        long db = static_cast<long>(platform::BlueOf(c)) - platform::BlueOf(kPalette[i]);
        // Squared distance with green weighing most and blue least. Rgb(130, 130, 130) is 2 away
        // from entry 14 in each channel, giving 12 + 16 + 8 = 36, the smallest of all. On a tie
        // the lower index stays.
        long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || d < bestDistance)
            bestDistance = d, best = i;
    }
    return best;
}

// Draws in 32-unit coordinates whatever the size.
void PaintDevice(Surface& s, Surface& shape, double k) {
    Box body{5 * k, 1 * k, 27 * k, 31 * k};
    // Only the body goes into the mask, so whatever is drawn outside it is cut off later.
    FillRoundRect(shape, body, 4 * k, Rgb(255, 255, 255));
    FillRoundRect(s, body, 4 * k, kPalette[2]);
    FillGradientRoundRect(s, body.Inset(k), 3 * k, kPalette[4], kPalette[3]);
    Box screen{8 * k, 4 * k, 24 * k, 23 * k};
    // A negative inset grows the box, leaving a dark frame one unit wide around the screen.
    FillRoundRect(s, screen.Inset(-k), 0, kPalette[2]);
    FillGradientRoundRect(s, {screen.left, screen.top, screen.right, 16 * k}, 0, kPalette[5],
                          kPalette[6]);
    FillGradientRoundRect(s, {screen.left, 16 * k, screen.right, screen.bottom}, 0, kPalette[7],
                          kPalette[5]);
    // Trees on the far shore and their reflection, in solid colours: no greys at 16 colours.
    struct Crown {
        double x, y, r;
        Color c, mirrored;
    };
    const Crown crowns[] = {{10.5, 13.8, 2.5, kPalette[8], kPalette[13]},
                            {14.8, 13.2, 2.5, kPalette[9], kPalette[9]},
                            {18.6, 13.9, 2.3, kPalette[10], kPalette[8]},
                            {22.2, 13.3, 2.5, kPalette[11], kPalette[12]}};
    for (const Crown& c : crowns) {
        FillCircle(s, c.x * k, c.y * k, c.r * k, c.c);
        // Mirrored about the shore at 16: a crown centred at 13.8 is repeated at 18.2.
        FillCircle(s, c.x * k, (32 - c.y) * k, c.r * k, c.mirrored);
    }
    // Drawn after the crowns because some reach past 16, such as 13.8 + 2.5 = 16.3. It is one
    // pixel high at any scale, so it never vanishes.
    s.FillRect(static_cast<int>(8 * k), static_cast<int>(16 * k), static_cast<int>(24 * k),
               static_cast<int>(16 * k) + 1, kPalette[2]);
    // These strokes use plain pixel positions, not units, so they are left out of icons smaller
    // than 32 pixels.
    if (k >= 1.0)
        for (int i = 0; i < 3; ++i)
            s.FillRect(10 + 4 * i, 20 + i, 14 + 4 * i, 21 + i, kPalette[6]);
    FillCircle(s, 19.5 * k, 7.5 * k, 1.8 * k, kPalette[10]);
    FillCircle(s, 12 * k, 7 * k, 1.6 * k, kPalette[1]);
    FillCircle(s, 14 * k, 7.5 * k, 1.4 * k, kPalette[1]);
    // Three keys 3.5 units wide, starting at 9, 14.5 and 20.
    for (int i = 0; i < 3; ++i)
        FillRoundRect(s, {(9 + 5.5 * i) * k, 26 * k, (12.5 + 5.5 * i) * k, 28.5 * k}, k,
                      kPalette[15]);
}

// At 16 pixels shapes blur into mud, so the small icon is drawn pixel by pixel: palette
// indices in hexadecimal, '.' transparent.
constexpr const char* kSmallIcon[16] = {
    "..222222222222..", ".24444444444442.", ".24222222222232.", ".24256655AA5232.",
    ".24255555AA5232.", ".2425885A5B5232.", ".2428889AABB232.", ".2428899AABB232.",
    ".242DDD9988C232.", ".2427D779877232.", ".24276777767232.", ".24222222222232.",
    ".24333333333332.", ".243FF3FF3FF332.", ".23333333333332.", "..222222222222..",
};

IconImage SmallIcon() {
    IconImage icon;
    icon.size = 16;
    icon.palette = kPalette;
    for (const char* row : kSmallIcon)
        for (int x = 0; x < 16; ++x) {
            char c = row[x];
            icon.transparent.push_back(c == '.');
            // Letters must be capitals: 'D' gives 13. A '.' stores index 0, and its transparent
            // flag is what sets it apart from black.
            icon.index.push_back(
                static_cast<std::uint8_t>(c == '.' ? 0 : (c <= '9' ? c - '0' : c - 'A' + 10)));
        }
    return icon;
}

}  // namespace

IconImage PaintAppIcon(int size) {
    if (size == 16)
        return SmallIcon();
    double k = size / 32.0;
    // The background has the body's outline colour, so the rounded corners bring in no other
    // colour when mapped to the palette. The mask starts at 0, which means transparent.
    Surface colour(size, size, kPalette[2]), shape(size, size, 0);
    PaintDevice(colour, shape, k);
    IconImage icon;
    icon.size = size;
    icon.palette = kPalette;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            icon.index.push_back(Nearest(colour.GetPixel(x, y)));
            // The mask is 0 outside the body and 255 inside; the threshold turns any value between
            // into plain yes or no.
            icon.transparent.push_back(platform::RedOf(shape.GetPixel(x, y)) < 128);
        }
    return icon;
}

}  // namespace art
