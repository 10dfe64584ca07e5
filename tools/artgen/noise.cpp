/*
 * Produces repeatable randomness in two forms: a sequence from a stored state, and noise fields
 * computed purely from position and seed. The fields are layered: hashed grid values are blended
 * into smooth noise, summed over octaves, then folded into ridges.
 */
#include "noise.h"

#include <cmath>

namespace artgen {

std::uint64_t Rng::next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Keeps the top 24 bits, as many as a float holds exactly, so the largest result stays below 1.
float Rng::uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }

float Rng::range(float low, float high) { return low + (high - low) * uniform(); }

namespace {

// Hashes in unsigned arithmetic, where negative coordinates and overflow wrap predictably.
float lattice(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float value_noise(float x, float y, std::uint32_t seed) {
  // Floor, not a plain cast: -0.3 must fall in cell -1 at 0.7, or the cells around zero would be
  // wrong.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const float tx = fade(x - fx);
  const float ty = fade(y - fy);
  const float a = lattice(ix, iy, seed);
  const float b = lattice(ix + 1, iy, seed);
  const float c = lattice(ix, iy + 1, seed);
  const float d = lattice(ix + 1, iy + 1, seed);
  const float top = a + (b - a) * tx;
  const float bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float fbm(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0.0f;
  float amplitude = 0.5f;
  float total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * value_noise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
    total += amplitude;
    // Rotate a little between octaves so the lattice does not show.
    const float nx = x * 1.6f + y * 1.2f;
    const float ny = -x * 1.2f + y * 1.6f;
    x = nx + 17.3f;
    y = ny + 9.1f;
    amplitude *= 0.5f;
  }
  // Needs at least one octave, or this divides zero by zero.
  return sum / total;
}

float ridged(float x, float y, int octaves, std::uint32_t seed) {
  const float n = fbm(x, y, octaves, seed);
  // 0.5 becomes the crest at 1; 0 and 1 both drop to 0.
  return 1.0f - std::fabs(n * 2.0f - 1.0f);
}

}  // namespace artgen
