/*
 * Turns text into signed distances, negative inside the shape, that can be painted like any other
 * shape. word_distance walks the line from left to right, maps the pixel into each nearby letter's
 * own coordinates and keeps the smallest distance. letter_distance gets the strokes from letter
 * and trims them to the cap line and baseline, and the result is scaled back to pixels. word_width
 * sums the same letter widths and tracking, so a line centred with it lands where word_distance
 * draws it.
 */
#include "letters.h"

#include <algorithm>

namespace artgen {

namespace {

// A full stroke is twice this: a thick stem is 0.15 of the cap height wide.
constexpr float kThick = 0.075f;  // half widths of the strokes
constexpr float kThin = 0.032f;
constexpr float kSerif = 0.024f;
// Far larger than any real distance, so that it loses against every drawn stroke when the minimum
// is taken.
constexpr float kEmpty = 1e6f;

float stem(Vec2 q, float x, float y0, float y1, float half) {
  return bar(q, {x, y0}, {x, y1}, half);
}

float hbar(Vec2 q, float y, float x0, float x1, float half) {
  return bar(q, {x0, y}, {x1, y}, half);
}

// Serifs at the cap line and the baseline, softened into the stroke.
float serif_top(Vec2 q, float x0, float x1) { return hbar(q, kSerif, x0, x1, kSerif); }
float serif_bottom(Vec2 q, float x0, float x1) { return hbar(q, 1.0f - kSerif, x0, x1, kSerif); }

// The smooth union fills the angle between stroke and serif with a small curve, where a plain one
// would leave a sharp corner.
float bracket(float stroke, float serif) { return smooth_unite(stroke, serif, 0.05f); }

// A ring between two ellipses: the outer one, and an inner one that may sit off-centre.
float ring(Vec2 q, Vec2 outer_centre, Vec2 outer, Vec2 inner_centre, Vec2 inner) {
  return subtract(ellipse(q, outer_centre, outer), ellipse(q, inner_centre, inner));
}

// The walls are 0.14 thick at the sides but 0.07 at top and bottom, which gives the thick and thin
// contrast. The outer ellipse runs from -0.02 to 1.02, and letter_distance trims the excess.
float letter_o(Vec2 q) {
  return ring(q, {0.45f, 0.5f}, {0.44f, 0.52f}, {0.45f, 0.5f}, {0.3f, 0.45f});
}

// Shapes are untrimmed here; callers go through letter_distance. A change to a letter's extent
// usually needs a matching change in letter_width, which holds separate, hand-set numbers.
float letter(char c, Vec2 q) {
  switch (c) {
    case 'I':
      return bracket(stem(q, 0.17f, 0, 1, kThick),
                     unite(serif_top(q, 0.02f, 0.32f), serif_bottom(q, 0.02f, 0.32f)));
    case 'L': {
      float d = stem(q, 0.15f, 0, 1, kThick);
      d = unite(d, hbar(q, 0.965f, 0.08f, 0.6f, 0.035f));
      d = unite(d, bar(q, {0.585f, 0.8f}, {0.585f, 1.0f}, 0.02f));
      return bracket(d, serif_top(q, 0.0f, 0.3f));
    }
    case 'E':
    case 'F': {
      float d = stem(q, 0.15f, 0, 1, kThick);
      d = unite(d, hbar(q, 0.032f, 0.08f, 0.58f, 0.032f));
      d = unite(d, bar(q, {0.565f, 0.0f}, {0.565f, 0.17f}, 0.018f));
      d = unite(d, hbar(q, 0.5f, 0.15f, 0.48f, 0.028f));
      d = unite(d, bar(q, {0.47f, 0.42f}, {0.47f, 0.58f}, 0.016f));
      if (c == 'E') {
        d = unite(d, hbar(q, 0.965f, 0.08f, 0.6f, 0.035f));
        d = unite(d, bar(q, {0.585f, 0.8f}, {0.585f, 1.0f}, 0.02f));
        return bracket(d, serif_top(q, 0.0f, 0.1f));
      }
      return bracket(d, unite(serif_top(q, 0.0f, 0.1f), serif_bottom(q, 0.0f, 0.32f)));
    }
    case 'N': {
      float d = stem(q, 0.1f, 0, 1, kThin);
      d = unite(d, stem(q, 0.72f, 0, 1, kThin));
      // Diagonals start and end 0.05 outside the letter, so that the trim leaves them flat on the
      // cap line and baseline instead of showing their slanted ends.
      d = unite(d, bar(q, {0.1f, -0.05f}, {0.72f, 1.05f}, kThick));
      return bracket(d, unite(unite(serif_top(q, 0.0f, 0.18f), serif_top(q, 0.6f, 0.84f)),
                              serif_bottom(q, -0.02f, 0.22f)));
    }
    case 'M': {
      float d = stem(q, 0.1f, 0, 1, kThin);
      d = unite(d, bar(q, {0.1f, -0.05f}, {0.52f, 1.05f}, kThick));
      d = unite(d, bar(q, {0.94f, -0.05f}, {0.52f, 1.05f}, kThin));
      d = unite(d, stem(q, 0.94f, 0, 1, kThick));
      return bracket(d, unite(unite(serif_top(q, 0.0f, 0.16f), serif_bottom(q, -0.02f, 0.22f)),
                              serif_bottom(q, 0.8f, 1.08f)));
    }
    case 'V': {
      float d = bar(q, {0.08f, -0.05f}, {0.42f, 1.05f}, kThick);
      d = unite(d, bar(q, {0.76f, -0.05f}, {0.42f, 1.05f}, kThin));
      return bracket(d, unite(serif_top(q, -0.04f, 0.24f), serif_top(q, 0.64f, 0.88f)));
    }
    case 'A': {
      float d = bar(q, {0.42f, -0.05f}, {0.06f, 1.05f}, kThin);
      d = unite(d, bar(q, {0.4f, -0.05f}, {0.78f, 1.05f}, kThick));
      d = unite(d, hbar(q, 0.66f, 0.2f, 0.64f, 0.028f));
      return bracket(d, unite(serif_bottom(q, -0.06f, 0.18f), serif_bottom(q, 0.62f, 0.92f)));
    }
    case 'O':
      return letter_o(q);
    case 'Q': {
      const float tail = bar(q, {0.42f, 0.9f}, {0.86f, 1.16f}, 0.045f);
      return smooth_unite(letter_o(q), tail, 0.04f);
    }
    case 'U': {
      float d = stem(q, 0.13f, 0, 0.62f, 0.07f);
      d = unite(d, stem(q, 0.73f, 0, 0.62f, kThin + 0.018f));
      const float bowl = ring(q, {0.42f, 0.62f}, {0.36f, 0.38f}, {0.44f, 0.6f}, {0.24f, 0.31f});
      // 0.62 - q.y is negative below y = 0.62, so only the lower half of the ring remains. Its
      // walls continue the stems: 0.06 to 0.20 on the left, 0.68 to 0.78 on the right.
      d = unite(d, intersect(bowl, 0.62f - q.y));
      return bracket(d, unite(serif_top(q, 0.0f, 0.27f), serif_top(q, 0.62f, 0.84f)));
    }
    case 'R': {
      float d = stem(q, 0.15f, 0, 1, kThick);
      const float bowl = ring(q, {0.4f, 0.285f}, {0.32f, 0.285f}, {0.38f, 0.285f}, {0.2f, 0.2f});
      // Keeps the part of the ring right of x = 0.4; the two bars below join it to the stem.
      d = unite(d, intersect(bowl, 0.4f - q.x));
      d = unite(d, hbar(q, 0.04f, 0.15f, 0.41f, 0.04f));
      d = unite(d, hbar(q, 0.53f, 0.15f, 0.41f, 0.04f));
      d = unite(d, bar(q, {0.36f, 0.5f}, {0.72f, 1.05f}, kThick * 0.9f));
      return bracket(d, unite(unite(serif_top(q, 0.0f, 0.15f), serif_bottom(q, 0.0f, 0.3f)),
                              serif_bottom(q, 0.64f, 0.86f)));
    }
    default:
      return kEmpty;
  }
}

}  // namespace

float letter_width(char c) {
  switch (c) {
    case 'I':
      return 0.34f;
    case 'L':
    case 'E':
      return 0.62f;
    case 'F':
      return 0.58f;
    case 'N':
      return 0.82f;
    case 'M':
      return 1.04f;
    case 'V':
      return 0.84f;
    case 'A':
      return 0.84f;
    case 'O':
    case 'Q':
      return 0.9f;
    case 'U':
      return 0.84f;
    case 'R':
      return 0.8f;
    default:
      // The space ends up here: it has a width but no strokes.
      return 0.36f;
  }
}

float letter_distance(char c, Vec2 q) {
  // Strokes that run past the cap line or the baseline are cut there (the tail of Q may hang).
  const float bottom = c == 'Q' ? 1.2f : 1.0f;
  // Negative between the two lines and positive outside, so intersecting with it cuts the letter
  // there.
  const float band = std::max(-q.y, q.y - bottom);
  return intersect(letter(c, q), band);
}

float word_width(std::string_view text, float cap, float tracking) {
  float width = 0.0f;
  for (char c : text) width += letter_width(c) + tracking;
  // The loop adds tracking after every letter; the one after the last is taken off again.
  return (width - tracking) * cap;
}

float word_distance(Vec2 p, std::string_view text, Vec2 top_left, float cap, float tracking) {
  float d = kEmpty;
  float x = top_left.x;
  for (char c : text) {
    const float w = letter_width(c) * cap;
    // Only letters near the point can be the nearest.
    if (p.x > x - cap && p.x < x + w + cap) {
      const Vec2 q{(p.x - x) / cap, (p.y - top_left.y) / cap};
      d = std::min(d, letter_distance(c, q) * cap);
    }
    // Advances by the same amounts word_width adds up; the two must stay in step or centred lines
    // shift.
    x += w + tracking * cap;
  }
  return d;
}

}  // namespace artgen
