/*
 * Resizes a picture in two passes that share one helper, which works out for each output position
 * the first source sample and the normalised weights from there on. The vertical pass writes a
 * floating-point picture of source width and target height; the horizontal pass reads that and
 * rounds to bytes only at the end, so rounding errors don't add up.
 */
#include "window/lanczos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quarnel {
namespace {

constexpr double kRadius = 3.0;

// The product of sinc(x) and sinc(x / 3), zero from 3 outwards. At zero the formula would divide
// zero by zero, so its limit of 1 is returned.
double lanczos(double x) {
  if (x == 0.0) return 1.0;
  if (std::abs(x) >= kRadius) return 0.0;
  const double pi_x = std::numbers::pi * x;
  return kRadius * std::sin(pi_x) * std::sin(pi_x / kRadius) / (pi_x * pi_x);
}

// The source samples and weights that make one output sample.
struct Taps {
  int first = 0;
  std::vector<double> weights;
};

std::vector<Taps> filter_taps(int source_size, int target_size) {
  const double scale = static_cast<double>(source_size) / target_size;
  // When shrinking, the kernel stretches to cover all the source samples merged into one; when
  // enlarging it keeps its own width.
  const double widen = std::max(scale, 1.0);
  const double support = kRadius * widen;
  std::vector<Taps> all(static_cast<std::size_t>(target_size));
  for (int i = 0; i < target_size; ++i) {
    // Aligns pixel centres rather than edges: from 4 samples to 2 the scale is 2, so output 0 is
    // centred at 0.5, midway between samples 0 and 1.
    const double centre = (i + 0.5) * scale - 0.5;
    const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
    const int last = std::min(source_size - 1, static_cast<int>(std::ceil(centre + support)));
    Taps& taps = all[static_cast<std::size_t>(i)];
    taps.first = first;
    double sum = 0.0;
    for (int j = first; j <= last; ++j) {
      const double weight = lanczos((j - centre) / widen);
      taps.weights.push_back(weight);
      sum += weight;
    }
    // Near the borders part of the kernel falls outside and is dropped; dividing by the sum keeps
    // a flat colour unchanged there.
    if (sum != 0.0) {
      for (double& weight : taps.weights) weight /= sum;
    }
  }
  return all;
}

// The kernel has negative parts, so sums beside sharp edges can fall below 0 or above 255.
std::uint8_t to_byte(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
}

}  // namespace

RgbaImage resample_lanczos3(const RgbaImage& source, int width, int height) {
  RgbaImage result;
  if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return result;
  const auto src_w = static_cast<std::size_t>(source.width);
  const auto dst_w = static_cast<std::size_t>(width);

  // Columns first: source width by target height, in floating point.
  const std::vector<Taps> rows = filter_taps(source.height, height);
  std::vector<double> middle(src_w * static_cast<std::size_t>(height) * 4, 0.0);
  for (int y = 0; y < height; ++y) {
    const Taps& taps = rows[static_cast<std::size_t>(y)];
    for (std::size_t k = 0; k < taps.weights.size(); ++k) {
      const std::size_t from_row = static_cast<std::size_t>(taps.first) + k;
      // Expects four bytes per pixel, rows packed without padding.
      const std::uint8_t* in = &source.pixels[from_row * src_w * 4];
      double* out = &middle[static_cast<std::size_t>(y) * src_w * 4];
      // Adds a whole weighted source row at once, all channels alike.
      for (std::size_t c = 0; c < src_w * 4; ++c) out[c] += taps.weights[k] * in[c];
    }
  }

  // Then rows: target width by target height.
  const std::vector<Taps> columns = filter_taps(source.width, width);
  result.width = width;
  result.height = height;
  result.pixels.resize(dst_w * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    const double* in = &middle[static_cast<std::size_t>(y) * src_w * 4];
    for (std::size_t x = 0; x < dst_w; ++x) {
      const Taps& taps = columns[x];
      for (std::size_t c = 0; c < 4; ++c) {
        double value = 0.0;
        for (std::size_t k = 0; k < taps.weights.size(); ++k) {
          value += taps.weights[k] * in[(static_cast<std::size_t>(taps.first) + k) * 4 + c];
        }
        result.pixels[(static_cast<std::size_t>(y) * dst_w + x) * 4 + c] = to_byte(value);
      }
    }
  }
  return result;
}

}  // namespace quarnel
