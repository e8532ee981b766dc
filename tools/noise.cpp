// Value noise over a shuffled lattice, drawn from the standard's fully specified mt19937 engine.
#include "tools/noise.h"

#include <cmath>
#include <random>
#include <utility>

namespace quillforge::picturegen {

namespace {

// Turns a seed into two 256-entry tables, random values and a shuffled permutation, which the
// constructor fills and the other methods only read. At blends the four lattice values around a
// point, Fractal sums At at doubling frequencies, and Grain looks up a single value without
// blending.
double SmoothStep(double t) {
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace

ValueNoise::ValueNoise(std::uint32_t seed) {
  // Only raw engine outputs are used: the standard distributions differ between libraries.
  std::mt19937 engine(seed);
  for (int i = 0; i < 256; ++i) {
    permutation_[i] = static_cast<std::uint8_t>(i);
    // The upper 24 bits over 2^24 give a value from 0 to just below 1.
    values_[i] = static_cast<double>(engine() >> 8) / 16777216.0;
  }
  for (int i = 255; i > 0; --i) {
    const int j = static_cast<int>(engine() % static_cast<std::uint32_t>(i + 1));
    std::swap(permutation_[i], permutation_[j]);
  }
}

double ValueNoise::Lattice(int x, int y) const {
  // The mask also wraps negative coordinates: -1 becomes 255.
  const int a = permutation_[x & 255];
  return values_[permutation_[(a + y) & 255]];
}

double ValueNoise::At(double x, double y) const {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const double tx = SmoothStep(x - fx);
  const double ty = SmoothStep(y - fy);
  const double top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * tx;
  const double bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

double ValueNoise::Fractal(double x, double y, int octaves) const {
  double sum = 0.0;
  double weight = 1.0;
  double total = 0.0;
  for (int i = 0; i < octaves; ++i) {
    sum += At(x, y) * weight;
    total += weight;
    weight *= 0.5;
    x = x * 2.0 + 17.0;
    y = y * 2.0 + 31.0;
  }
  // Dividing by the summed weights, 1.75 for three octaves, keeps the range; octaves must be at
  // least 1.
  return sum / total;
}

double ValueNoise::Grain(int x, int y) const {
  const int a = permutation_[(x * 7 + 3) & 255];
  const int b = permutation_[(a + y * 13) & 255];
  return values_[permutation_[(b + (x >> 8) + (y >> 8) * 5) & 255]] * 2.0 - 1.0;
}

}  // namespace quillforge::picturegen
