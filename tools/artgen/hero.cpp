// The full-window background: a citadel on a crag under a smouldering sky, with drifting embers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "paint.h"
#include "pictures.h"
#include "shapes.h"

namespace artgen {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr float kHorizon = 470.0f;
const Vec2 kGlowCentre{640.0f, 455.0f};

Color sky_at(float x, float y) {
  // Reaches 1 at row 470 and stays there, so the sky below the horizon keeps the horizon's base
  // colour. The dark gradient is complete at row 329, and the orange starts to come in near row
  // 259.
  const float t = clamp01(y / kHorizon);
  Color c = mix(rgb8(9, 7, 9), rgb8(34, 16, 15), smoothstep(0.0f, 0.7f, t));
  c = mix(c, rgb8(120, 40, 16), smoothstep(0.55f, 1.0f, t) * 0.8f);
  // The fire beyond the mountains lights the sky from below, strongest behind the middle.
  const float dx = (x - kGlowCentre.x) / 620.0f;
  const float dy = (y - kGlowCentre.y) / 260.0f;
  const float glow = std::exp(-(dx * dx + dy * dy) * 1.6f);
  c.r += glow * 0.42f;
  c.g += glow * 0.13f;
  c.b += glow * 0.03f;
  return c;
}

void paint_sky(Canvas& canvas) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      canvas.at(x, y) = sky_at(static_cast<float>(x), static_cast<float>(y));
    }
  }
}

// Smoke banks stretched along the horizon, lit from below where the glow is.
void paint_clouds(Canvas& canvas) {
  for (int y = 0; y < 520; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      // Shifting the x coordinate by a second, slower noise bends the banks, which would otherwise
      // look like plain blobs.
      const float warp = fbm(fx * 0.003f, fy * 0.006f, 3, 71) * 3.0f;
      const float n = fbm(fx * 0.0035f + warp, fy * 0.011f, 6, 17);
      // Full between rows 200 and 380, fading out towards 40 and 500. Outside it the smoke still
      // keeps 45% of its density.
      const float band = smoothstep(40.0f, 200.0f, fy) * (1.0f - smoothstep(380.0f, 500.0f, fy));
      const float density = smoothstep(0.36f, 0.72f, n) * (0.45f + 0.55f * band);
      if (density <= 0.0f) continue;
      // Grows with the square of the height down the sky and fades sideways from the glow. In the
      // middle column, row 235 gets 0.25 * 1.4 = 0.35, and row 470 is capped at 1.
      const float lit = clamp01(std::pow(clamp01(fy / kHorizon), 2.0f) *
                                std::exp(-std::pow((fx - kGlowCentre.x) / 700.0f, 2.0f)) * 1.4f);
      const float edge = ridged(fx * 0.006f, fy * 0.02f, 4, 29);
      Color smoke = mix(rgb8(20, 13, 13), rgb8(190, 72, 28), lit * (0.5f + 0.5f * edge));
      canvas.blend(x, y, smoke, density * 0.92f);
    }
  }
}

// A mountain ridge as a height per column: y of the crest at x.
std::vector<float> ridge(float base, float amplitude, float scale, std::uint32_t seed) {
  // One entry per column; paint_ridge() and paint_foreground() index it by x up to kWidth - 1.
  std::vector<float> crest(kWidth);
  for (int x = 0; x < kWidth; ++x) {
    const float fx = static_cast<float>(x);
    const float n = fbm(fx * scale, 3.7f, 6, seed);
    const float sharp = ridged(fx * scale * 2.3f, 8.1f, 4, seed + 5);
    // Subtracted because a smaller y is higher up. Base 470, amplitude 170 and both noises at 0.5
    // give 470 - 170 * 0.575 = 372.25.
    crest[x] = base - amplitude * (n * 0.75f + sharp * 0.4f);
  }
  return crest;
}

void paint_ridge(Canvas& canvas, const std::vector<float>& crest, Color near, Color haze,
                 float rim_light) {
  // The smallest y is the highest peak. The haze is measured from it and not from each column's
  // crest, so it lies level across the whole range. The crest must not be empty, since the result
  // is dereferenced.
  const float highest = *std::min_element(crest.begin(), crest.end());
  for (int x = 0; x < kWidth; ++x) {
    const float top = crest[x];
    // Starts a row early for the soft edge and stays on the canvas if a crest rises above it. With
    // the crest at 372.25, row 371 gets no coverage, row 372 gets 0.25 and row 373 gets 1.
    for (int y = std::max(0, static_cast<int>(top) - 1); y < kHeight; ++y) {
      const float fy = static_cast<float>(y) + 0.5f;
      const float coverage = clamp01(fy - top);
      // Haze lies on the peaks and thins towards the foot; the crest itself catches the glow.
      const float depth = smoothstep(highest, highest + 220.0f, fy);
      Color c = mix(haze, near, depth);
      // Falls to 1/e within 2.5 rows below the crest and within 500 pixels either side of the
      // glow, so only a thin line near the middle lights up.
      const float rim = rim_light * std::exp(-(fy - top) / 2.5f) *
                        std::exp(-std::pow((static_cast<float>(x) - kGlowCentre.x) / 500.0f, 2.0f));
      c.r += rim;
      c.g += rim * 0.35f;
      c.b += rim * 0.08f;
      c.a = 1.0f;
      canvas.blend(x, y, c, coverage);
    }
  }
}

// A tower with a pointed roof; x is its centre, y its foot.
float tower(Vec2 p, float x, float foot, float half_width, float height, float roof) {
  // Boxes take a centre and half sizes, so the body spans foot - height to foot. The roof and the
  // lip reach 3 pixels past the walls and overlap their top, which leaves no seam.
  const float body = rounded_box(p, {x, foot - height * 0.5f}, {half_width, height * 0.5f}, 0.5f);
  const float top = foot - height;
  const float spire = polygon(
      p,
      {{x - half_width - 3.0f, top + 1.0f}, {x + half_width + 3.0f, top + 1.0f}, {x, top - roof}});
  const float lip = rounded_box(p, {x, top + 2.0f}, {half_width + 3.0f, 2.5f}, 0.5f);
  return unite(unite(body, spire), lip);
}

// Crenellations along a wall top between x0 and x1.
float battlement(Vec2 p, float x0, float x1, float top) {
  // A distance far outside any shape, so that the first merlon replaces it in unite().
  float d = 1e9f;
  // Merlons 5 pixels wide every 9 leave gaps of 4. Each reaches half a pixel below top, so it is
  // joined to the wall.
  for (float x = x0; x < x1; x += 9.0f) {
    d = unite(d, rounded_box(p, {x + 2.5f, top - 3.0f}, {2.5f, 3.5f}, 0.3f));
  }
  return d;
}

// Breaks the straight sides of a rock into ledges and cracks.
float rock_roughness(Vec2 p) {
  // Added to a distance, a positive value pulls the outline in and a negative one pushes it out;
  // noise of 0.5 leaves it alone. The coarse noise makes the ledges, the fine one the cracks.
  return (fbm(p.x * 0.045f, p.y * 0.045f, 4, 404) - 0.5f) * 14.0f +
         (value_noise(p.x * 0.2f, p.y * 0.2f, 405) - 0.5f) * 2.0f;
}

float citadel(Vec2 p) {
  // The crag: a broad rock rising out of the middle range.
  float d = polygon(p, {{820, 800},
                        {850, 560},
                        {900, 450},
                        {928, 398},
                        {952, 372},
                        {980, 360},
                        {1040, 356},
                        {1080, 366},
                        {1102, 385},
                        {1130, 430},
                        {1165, 500},
                        {1230, 600},
                        {1280, 640},
                        {1280, 800}});
  // Must come before the walls are united with the rock, or their straight edges would be
  // roughened too.
  d += rock_roughness(p);
  // Walls and their battlements.
  d = unite(d, rounded_box(p, {1012, 342}, {62, 22}, 0.5f));
  // The wall's box is centred at y 342 with half height 22, so its top is at 320, where the
  // merlons stand.
  d = unite(d, battlement(p, 950, 1075, 320));
  // The keep and its towers, tallest in the middle.
  d = unite(d, tower(p, 1012, 345, 16, 118, 46));
  d = unite(d, tower(p, 978, 350, 10, 78, 30));
  d = unite(d, tower(p, 1050, 350, 11, 88, 34));
  d = unite(d, tower(p, 944, 372, 8, 52, 22));
  d = unite(d, tower(p, 1083, 372, 8, 58, 24));
  // A thin spire on the keep.
  d = unite(d, bar(p, {1012, 181}, {1012, 150}, 1.2f));
  return d;
}

float ruin(Vec2 p) {
  float d = polygon(p, {{0, 640},
                        {0, 580},
                        {60, 540},
                        {120, 480},
                        {155, 445},
                        {180, 426},
                        {214, 420},
                        {246, 442},
                        {270, 490},
                        {330, 560},
                        {420, 800},
                        {0, 800}});
  d += rock_roughness(p);
  d = unite(d, tower(p, 200, 428, 9, 70, 0));
  // The broken top: a slanted cut.
  d = subtract(d, polygon(p, {{185, 358}, {216, 350}, {216, 340}, {185, 340}}));
  d = unite(d, tower(p, 178, 432, 5, 34, 14));
  return d;
}

void paint_windows(Canvas& canvas) {
  // Picture coordinates inside the towers and walls drawn by citadel() and ruin(), the last one in
  // the ruin. They do not follow when a tower is moved.
  const Vec2 lit[] = {{1012, 262}, {1012, 290}, {978, 300},  {1050, 296}, {1006, 330},
                      {1020, 330}, {944, 350},  {1083, 348}, {203, 395}};
  for (const Vec2& w : lit) {
    fill_shape(
        canvas,
        [w](Vec2 p) {
          return rounded_box(p, w, {1.3f, 2.6f}, 1.0f);
        },
        rgb8(255, 170, 70), static_cast<int>(w.x) - 4, static_cast<int>(w.y) - 5,
        static_cast<int>(w.x) + 5, static_cast<int>(w.y) + 6);
    paint_light(canvas, w, 6.0f, rgb8(255, 110, 40), 0.35f);
  }
}

void paint_mist(Canvas& canvas) {
  // The band is centred on row 540, so at row 430 it is down to exp(-4), about 0.02, and starting
  // here leaves no visible edge.
  for (int y = 430; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      const float n = fbm(fx * 0.004f, fy * 0.02f, 5, 91);
      const float band = std::exp(-std::pow((fy - 540.0f) / 55.0f, 2.0f));
      const float density = band * smoothstep(0.35f, 0.75f, n) * 0.5f;
      const float lit = std::exp(-std::pow((fx - kGlowCentre.x) / 520.0f, 2.0f));
      canvas.blend(x, y, mix(rgb8(40, 24, 20), rgb8(150, 62, 28), lit * 0.7f), density);
    }
  }
}

void paint_foreground(Canvas& canvas) {
  const auto crest = ridge(640.0f, 70.0f, 0.004f, 301);
  for (int x = 0; x < kWidth; ++x) {
    const float fx = static_cast<float>(x);
    // Lower in the middle, so the ground frames the view.
    const float dip = 45.0f * std::exp(-std::pow((fx - 640.0f) / 360.0f, 2.0f));
    // Adding moves the crest down: the full 45 pixels at x 640, about 17 at x 280 and x 1000.
    const float top = crest[x] + dip;
    for (int y = std::max(0, static_cast<int>(top) - 1); y < kHeight; ++y) {
      const float fy = static_cast<float>(y) + 0.5f;
      const float rim = 0.12f * std::exp(-(fy - top) / 2.0f);
      Color c = rgb8(11, 8, 8);
      c.r += rim;
      c.g += rim * 0.3f;
      canvas.blend(x, y, c, clamp01(fy - top));
    }
  }
}

void paint_embers(Canvas& canvas) {
  // A fixed seed repeats the same embers on each run. Streaks take extra draws, so changing their
  // share or length also moves the embers that follow.
  Rng rng(20240611);
  for (int i = 0; i < 240; ++i) {
    // More embers low and near the middle, where the fire is.
    const float x = rng.range(0.0f, static_cast<float>(kWidth));
    // The power pulls draws towards 0, the bottom edge. A draw of 0.5 becomes 0.379, which gives
    // 800 - 288 = 512 instead of 420.
    const float y = kHeight - std::pow(rng.uniform(), 1.4f) * (kHeight - 40.0f);
    const float heat = rng.uniform();
    const Color color = mix(rgb8(224, 78, 26), rgb8(255, 190, 100), heat);
    // The fourth power makes large embers rare: a draw of 0.5 gives only 0.625, a draw of 1 gives
    // 2.5.
    const float size = 0.5f + std::pow(rng.uniform(), 4.0f) * 2.0f;
    const float brightness = 0.3f + 0.7f * rng.uniform();
    // A few fast ones are smeared into short streaks as they rise.
    if (rng.uniform() < 0.25f) {
      const float slant = rng.range(-0.35f, 0.35f);
      const int steps = 6 + static_cast<int>(rng.uniform() * 8.0f);
      for (int k = 1; k <= steps; ++k) {
        const float t = static_cast<float>(k);
        // Dividing by steps + 1 keeps the last dot visible: with 6 steps the fade runs from 0.86
        // down to 0.14. The dots go towards larger y, so the tail hangs below the rising ember.
        const float fade = 1.0f - t / static_cast<float>(steps + 1);
        paint_light(canvas, {x + slant * t * 1.5f, y + t * 1.5f}, size * 0.6f, color,
                    brightness * fade * 0.45f);
      }
    }
    paint_light(canvas, {x, y}, size, mix(color, rgb8(255, 236, 190), 0.5f), brightness * 1.3f);
    paint_light(canvas, {x, y}, size * 6.0f, color, brightness * 0.1f);
  }
  // Large out-of-focus motes close to the eye.
  for (int i = 0; i < 14; ++i) {
    const Vec2 at{rng.range(0.0f, static_cast<float>(kWidth)), rng.range(80.0f, 760.0f)};
    paint_light(canvas, at, rng.range(6.0f, 14.0f), rgb8(224, 78, 26), rng.range(0.08f, 0.2f));
  }
}

}  // namespace

Canvas draw_hero() {
  Canvas canvas(kWidth, kHeight, rgb8(14, 11, 10));
  // Layers go from back to front, as each covers what is already there. The sky writes its pixels
  // outright and has to be first; the windows must follow the two silhouettes, which would
  // otherwise hide them.
  paint_sky(canvas);
  paint_clouds(canvas);
  paint_ridge(canvas, ridge(470.0f, 170.0f, 0.0036f, 107), rgb8(52, 22, 17), rgb8(120, 46, 22),
              0.12f);
  paint_ridge(canvas, ridge(540.0f, 120.0f, 0.005f, 203), rgb8(22, 12, 11), rgb8(64, 26, 18), 0.2f);
  // The bounds must enclose the shape: the spire's tip is at y 150, ten rows below the upper
  // bound, and the crag runs to the right and bottom edges.
  fill_shape(canvas, citadel, rgb8(16, 10, 10), 800, 140, 1280, 800);
  fill_shape(canvas, ruin, rgb8(18, 11, 10), 0, 330, 440, 800);
  paint_windows(canvas);
  paint_mist(canvas);
  paint_foreground(canvas);
  paint_embers(canvas);
  vignette(canvas, 0.7f, 2.4f);
  return canvas;
}

}  // namespace artgen
