/*
 * Hashes lattice points to repeatable values, blends the four around a position, and sums octaves
 * of that. Nothing is stored but the seed, so results do not depend on call order.
 */
#include "tools/art/Noise.h"

#include <cmath>

namespace art {

double Noise::Lattice(std::int64_t ix, std::int64_t iy) const {
    std::uint64_t h = static_cast<std::uint64_t>(ix) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(iy) * 0xC2B2AE3D27D4EB4Full ^ m_seed;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    // The top 53 bits times 2^-53 fit a double exactly and stay below 1.
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

double Noise::Value(double x, double y) const {
    // Floor, not truncation, keeps cells even below zero: -0.25 falls in cell -1 with fraction
    // 0.75.
    double fx = std::floor(x), fy = std::floor(y);
    auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    double tx = x - fx, ty = y - fy;
    // Quintic fade: no creases along the lattice lines.
    double sx = tx * tx * tx * (tx * (tx * 6.0 - 15.0) + 10.0);
    double sy = ty * ty * ty * (ty * (ty * 6.0 - 15.0) + 10.0);
    double a = Lattice(ix, iy), b = Lattice(ix + 1, iy);
    double c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
    double top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

double Noise::Fractal(double x, double y, int octaves) const {
    double sum = 0.0, weight = 1.0, total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so that the lattices do not line up at the origin.
        sum += weight * Value(x + i * 17.31, y - i * 9.77);
        total += weight;
        weight *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; zero octaves would divide 0 by 0.
    return sum / total;
}

}  // namespace art
