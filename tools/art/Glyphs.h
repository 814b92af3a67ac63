#pragma once
// Small pictograms for layout buttons and title bars, drawn from shapes at any size.
#include "tools/art/Paint.h"

namespace art {

enum class Glyph {
    Home,
    Back,
    Up,
    Down,
    Gear,
    Close,
    Minimise,
    Folder,
    Signal,
    Battery,
    Star,
    Check,
    Play,
    Note,
    Clock,
    Grid,
    Picture,
    Contacts,
};

// Draws the glyph centred at (cx, cy), fitting a square of 2 × half pixels.
void DrawGlyph(Surface& surface, Glyph glyph, double cx, double cy, double half, Color colour,
               double alpha = 1.0);

}  // namespace art
