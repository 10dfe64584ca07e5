#pragma once

#include <cstdint>

namespace artgen {

// A small deterministic generator, so every run draws the same pictures.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  float uniform();                     // [0, 1)
  float range(float low, float high);  // [low, high)

 private:
  std::uint64_t state_;
};

// Smooth value noise in [0, 1], repeating nowhere within the sizes drawn here.
float value_noise(float x, float y, std::uint32_t seed);
// Fractal sum of value noise octaves, normalised to [0, 1].
float fbm(float x, float y, int octaves, std::uint32_t seed);
// fbm folded into sharp crests, for fire and cloud edges.
float ridged(float x, float y, int octaves, std::uint32_t seed);

}  // namespace artgen
