// The banners of the news cards, one mood per tag: molten forge light for updates, a cold dawn
// over the hills for news, festival fire and lanterns for events, a dim sealed scroll-red for
// notices.
#include <cmath>

#include "noise.h"
#include "paint.h"
#include "pictures.h"
#include "shapes.h"

namespace artgen {

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 140;

// What sets one banner apart from another besides its motif. glow_at and glow_size are in pixels
// of the 560 by 140 picture; seed drives both the noise and the sparks.
struct Mood {
  Color top, bottom, glow, smoke, ridge;
  Vec2 glow_at;
  float glow_size;
  std::uint32_t seed;
  int sparks;
};

// Values follow the order of the fields in Mood, so moving a field means changing each case. For
// updates and events the glow centre, at y 150 and 160, lies below the last row, so the light
// rises from under the picture.
Mood mood_of(BannerMood mood) {
  switch (mood) {
    case BannerMood::kUpdate:
      return {rgb8(22, 10, 6),
              rgb8(70, 24, 8),
              rgb8(255, 120, 30),
              rgb8(60, 22, 10),
              rgb8(14, 8, 6),
              {380, 150},
              260,
              51,
              70};
    case BannerMood::kNews:
      return {rgb8(14, 16, 24),
              rgb8(64, 46, 44),
              rgb8(232, 170, 96),
              rgb8(44, 40, 48),
              rgb8(16, 14, 18),
              {160, 120},
              300,
              52,
              14};
    case BannerMood::kEvent:
      return {rgb8(24, 8, 14),
              rgb8(96, 26, 22),
              rgb8(255, 90, 50),
              rgb8(80, 24, 34),
              rgb8(20, 8, 10),
              {280, 160},
              240,
              53,
              110};
    case BannerMood::kNotice:
      return {rgb8(12, 10, 10),
              rgb8(36, 24, 20),
              rgb8(180, 120, 70),
              rgb8(34, 26, 24),
              rgb8(10, 8, 8),
              {470, 90},
              200,
              54,
              8};
  }
  // Reached only by a value outside the four cases; the call ends at once in the kNews case.
  return mood_of(BannerMood::kNews);
}

void paint_backdrop(Canvas& canvas, const Mood& m) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      Color c = mix(m.top, m.bottom, smoothstep(0.0f, 1.0f, fy / kHeight));
      const float dx = (fx - m.glow_at.x) / m.glow_size;
      // The glow reaches 45% as far down as across, a flat ellipse: with glow_size 260 it falls to
      // 1/e after 260 pixels sideways but 117 vertically.
      const float dy = (fy - m.glow_at.y) / (m.glow_size * 0.45f);
      const float glow = std::exp(-(dx * dx + dy * dy));
      c = mix(c, m.glow, glow * 0.55f);
      // The noise changes almost four times slower along x than along y, which draws the smoke
      // into long streaks. Values up to 0.45 add none; from 0.8 on it has its full 60%.
      const float n = fbm(fx * 0.008f, fy * 0.03f, 5, m.seed);
      c = mix(c, m.smoke, smoothstep(0.45f, 0.8f, n) * 0.6f);
      canvas.at(x, y) = c;
    }
  }
}

void paint_hills(Canvas& canvas, const Mood& m) {
  for (int x = 0; x < kWidth; ++x) {
    const float fx = static_cast<float>(x);
    // y grows downwards, so more noise means a higher hill. The fixed second coordinate reads a
    // single line of the 2-D noise; a value of 0.5 puts the far crest at 77 and the near one at
    // 107.
    const float far = 92.0f - 30.0f * fbm(fx * 0.006f, 1.0f, 5, m.seed + 7);
    const float near = 118.0f - 22.0f * fbm(fx * 0.01f, 2.0f, 5, m.seed + 9);
    for (int y = 0; y < kHeight; ++y) {
      const float fy = static_cast<float>(y) + 0.5f;
      // The depth below the crest, cut to 0..1, softens the edge: with the crest at 77.2, row 77
      // has its centre at 77.5 and gets 0.3, row 78 gets 1. The near hills are blended second so
      // that they cover the far ones.
      canvas.blend(x, y, mix(m.ridge, m.glow, 0.18f), clamp01(fy - far) * 0.8f);
      canvas.blend(x, y, m.ridge, clamp01(fy - near));
    }
  }
}

void paint_sparks(Canvas& canvas, const Mood& m) {
  // Seeded from the mood, so a banner gets the same sparks on each run. One more draw in the loop
  // would move the sparks after it.
  Rng rng(m.seed * 977u);
  for (int i = 0; i < m.sparks; ++i) {
    const Vec2 at{rng.range(0.0f, kWidth), rng.range(4.0f, kHeight - 4.0f)};
    // Cubing keeps most sparks small: a draw of 0.5 gives 0.7, a draw of 1 gives 2.1.
    const float size = 0.5f + std::pow(rng.uniform(), 3.0f) * 1.6f;
    const float brightness = rng.range(0.3f, 1.0f);
    paint_light(canvas, at, size, mix(m.glow, rgb8(255, 230, 180), 0.4f), brightness);
    paint_light(canvas, at, size * 5.0f, m.glow, brightness * 0.08f);
  }
}

// Something to hold the eye on each banner, drawn as a silhouette against its light.
void paint_motif(Canvas& canvas, BannerMood mood, const Mood& m) {
  switch (mood) {
    case BannerMood::kUpdate: {
      // An anvil with a hammer resting on it.
      const auto anvil = [](Vec2 p) {
        float d = polygon(p, {{296, 79},
                              {344, 76},
                              {424, 76},
                              {424, 90},
                              {404, 92},
                              {396, 106},
                              {414, 118},
                              {344, 118},
                              {362, 106},
                              {356, 92},
                              {344, 88}});
        d = unite(d, bar(p, {366, 73}, {418, 44}, 2.0f));
        // The head is centred on (418, 44), the upper end of the handle, so the two must move
        // together.
        d = unite(d, bar(p, {410, 36}, {426, 52}, 6.0f));
        return d;
      };
      fill_shape(canvas, anvil, rgb8(10, 6, 5), 280, 20, 460, 140);
      break;
    }
    case BannerMood::kNews: {
      // A watchtower on the ridge with a beacon.
      const auto tower = [](Vec2 p) {
        float d = rounded_box(p, {420, 88}, {9, 30}, 0.5f);
        // The roof starts at y 60, two pixels below the top of the walls at 58, so no gap shows
        // between them.
        d = unite(d, polygon(p, {{407, 60}, {433, 60}, {420, 42}}));
        return d;
      };
      fill_shape(canvas, tower, rgb8(12, 10, 12), 400, 30, 440, 130);
      paint_light(canvas, {420, 70}, 2.0f, rgb8(255, 200, 120), 1.0f);
      paint_light(canvas, {420, 70}, 10.0f, m.glow, 0.3f);
      break;
    }
    case BannerMood::kEvent: {
      // A row of lanterns on a line.
      for (int i = 0; i < 7; ++i) {
        // Seven lanterns run from x 60 to 492; the sine keeps them within 8 pixels of y 30.
        const float x = 60.0f + 72.0f * static_cast<float>(i);
        const float y = 30.0f + 8.0f * std::sin(static_cast<float>(i) * 0.9f);
        paint_light(canvas, {x, y}, 3.0f, rgb8(255, 210, 140), 1.0f);
        paint_light(canvas, {x, y}, 14.0f, m.glow, 0.25f);
      }
      break;
    }
    case BannerMood::kNotice: {
      // A wax seal.
      const auto seal = [](Vec2 p) {
        // Nine waves move the rim between 24.5 and 27.5 pixels from the centre. The factor must be
        // whole: atan2 jumps by a full turn on the left side, and only whole waves meet there
        // without a step.
        float d = circle(p, {470, 70}, 26.0f) +
                  1.5f * std::sin(std::atan2(p.y - 70.0f, p.x - 470.0f) * 9.0f);
        return d;
      };
      fill_shape(canvas, seal, rgb8(120, 24, 18), 430, 30, 510, 110);
      fill_shape(
          canvas,
          [](Vec2 p) {
            return outline(circle(p, {470, 70}, 16.0f), 1.6f);
          },
          rgb8(70, 12, 10), 440, 40, 500, 100);
      fill_shape(
          canvas,
          [](Vec2 p) {
            return polygon(p, {{470, 58}, {479, 70}, {470, 82}, {461, 70}});
          },
          rgb8(70, 12, 10), 455, 55, 485, 85);
      break;
    }
  }
}

}  // namespace

Canvas draw_banner(BannerMood mood) {
  const Mood m = mood_of(mood);
  Canvas canvas(kWidth, kHeight, m.top);
  // The backdrop overwrites each pixel, so it has to come before the layers that blend.
  paint_backdrop(canvas, m);
  if (mood != BannerMood::kNotice) paint_hills(canvas, m);
  paint_motif(canvas, mood, m);
  paint_sparks(canvas, m);
  vignette(canvas, 0.6f, 3.0f);
  return canvas;
}

}  // namespace artgen
