// Seeded value noise: the same seed gives the same texture on every machine.
#pragma once

#include <array>
#include <cstdint>

namespace quillforge::picturegen {

class ValueNoise {
 public:
  explicit ValueNoise(std::uint32_t seed);

  // Smooth noise in 0..1, varying over about one unit.
  double At(double x, double y) const;
  // Several octaves of At, still in 0..1.
  double Fractal(double x, double y, int octaves) const;
  // Independent noise for one pixel, in -1..1.
  double Grain(int x, int y) const;

 private:
  double Lattice(int x, int y) const;

  std::array<std::uint8_t, 256> permutation_;
  std::array<double, 256> values_;
};

}  // namespace quillforge::picturegen
