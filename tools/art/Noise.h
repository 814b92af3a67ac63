#pragma once
// Seeded 2-D value noise and its fractal sum, the texture of clouds, hills, leaves and ripples.
#include <cstdint>

namespace art {

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : m_seed(seed) {}

    // Smooth noise in [0, 1], one lattice cell per unit.
    double Value(double x, double y) const;
    // Sum of octaves, each at twice the frequency and half the weight; normalised to [0, 1].
    double Fractal(double x, double y, int octaves) const;

  private:
    double Lattice(std::int64_t ix, std::int64_t iy) const;

    std::uint32_t m_seed;
};

}  // namespace art
