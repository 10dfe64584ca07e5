/*
 * Paints the launcher's glows, gradients, button faces, tick marks and textured frames straight
 * into the toolkit's draw list. Shapes are laid out in design units and turned into screen
 * positions through the canvas just before they are written. The untextured meshes take the
 * atlas's white pixel as their texture coordinate, so their vertex colours alone give the shading;
 * the frame painter switches to its own texture and back. A button face is built from the smaller
 * painters, drawn from the back to the front.
 */
#include "window/kit_painters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace quarnel {
namespace {

// Rounds to the nearest step: from 10 to 20 at 0.25 is 12.5, which becomes 13. The clamp keeps the
// narrowing cast from wrapping.
std::uint8_t lerp_channel(std::uint8_t a, std::uint8_t b, float t) {
  const float value = static_cast<float>(a) + (static_cast<float>(b) - a) * t;
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Triangles of a convex polygon as a fan from a centre, each vertex with its own colour.
void fill_fan(ImDrawList& list, ImVec2 centre, ImU32 centre_colour, const ImVec2* points,
              const ImU32* colours, int count) {
  if (count < 3) return;
  // Reserve before reading _VtxCurrentIdx: with 16-bit indices the reservation may start a new
  // vertex offset and reset that counter, and a base read earlier would point at the wrong
  // vertices.
  list.PrimReserve(count * 3, count + 1);
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  list.PrimWriteVtx(centre, uv, centre_colour);
  for (int i = 0; i < count; ++i) list.PrimWriteVtx(points[i], uv, colours[i]);
  for (int i = 0; i < count; ++i) {
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    // The modulo closes the fan: with 8 points the last triangle joins the centre, point 7 and
    // point 0.
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + (i + 1) % count));
  }
}

// The corners of a rectangle cut at 45 degrees by the chamfer, clockwise from the top left.
std::array<ImVec2, 8> octagon(float left, float top, float right, float bottom, float chamfer) {
  // The chamfer must not exceed half the shorter side, or neighbouring corners pass each other and
  // the outline crosses itself. A chamfer of 0 gives a plain rectangle with each corner doubled.
  return {{{left + chamfer, top},
           {right - chamfer, top},
           {right, top + chamfer},
           {right, bottom - chamfer},
           {right - chamfer, bottom},
           {left + chamfer, bottom},
           {left, bottom - chamfer},
           {left, top + chamfer}}};
}

// The light that reaches a point at signed distance d from a shape's edge when the edge is
// blurred by a Gaussian of deviation sigma: one at the inside, zero far outside.
float edge_light(float distance, float sigma) {
  // On the edge itself this is 0.5, one sigma outside about 0.16, and three sigma outside about
  // 0.001.
  return 0.5f * std::erfc(distance / (sigma * std::numbers::sqrt2_v<float>));
}

// Signed distance from a point to a rounded rectangle centred on the origin.
float rounded_rect_distance(float x, float y, float half_w, float half_h, float radius) {
  // Negative inside, positive outside. For half sizes of 10 and radius 2, the point (13, 0) gives
  // qx 5 and qy -8, so 5 + 0 - 2 = 3; the origin gives 0 - 8 - 2 = -10.
  const float qx = std::abs(x) - (half_w - radius);
  const float qy = std::abs(y) - (half_h - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Sample positions along one axis of the glow: dense across each edge's fall-off, sorted.
std::vector<float> glow_samples(float half, float reach_in, float reach_out) {
  constexpr int kPerEdge = 12;
  std::vector<float> samples;
  // With half 50 and both reaches 12, the samples run from 38 to 62 in steps of 2, mirrored to the
  // negative side. A shape smaller than the inward reach starts at its middle instead.
  const float inner = std::max(half - reach_in, 0.0f);
  for (int i = 0; i <= kPerEdge; ++i) {
    const float at = inner + (half + reach_out - inner) * static_cast<float>(i) / kPerEdge;
    samples.push_back(at);
    samples.push_back(-at);
  }
  samples.push_back(0.0f);
  std::sort(samples.begin(), samples.end());
  // Samples that nearly coincide, such as the zeros of a small shape, would make cells without
  // width.
  samples.erase(std::unique(samples.begin(), samples.end(),
                            [](float a, float b) { return std::abs(a - b) < 0.01f; }),
                samples.end());
  return samples;
}

}  // namespace

Colour blend(Colour a, Colour b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {lerp_channel(a.r, b.r, t), lerp_channel(a.g, b.g, t), lerp_channel(a.b, b.b, t),
          lerp_channel(a.a, b.a, t)};
}

void glow(const Canvas& canvas, const DesignRect& rect, float radius, float blur, Colour colour) {
  ImDrawList& list = *canvas.list;
  const ScreenRect area = canvas.at(rect);
  const ImVec2 centre = area.centre();
  const float half_w = area.width() / 2 + 1.0f;
  const float half_h = area.height() / 2 + 1.0f;
  const float corner = std::min(canvas.len(radius) + 1.0f, std::min(half_w, half_h));
  // Three sigma make up the blur, and the floor of half a pixel keeps the divisions by sigma
  // finite when the blur is 0.
  const float sigma = std::max(canvas.len(blur) / 3.0f, 0.5f);
  // At this distance even a full alpha of 255 rounds to 0 (255 * 0.00135 is about 0.34), so the
  // mesh ends without a visible border.
  const float reach = 3.0f * sigma;
  // A shape smaller than the blur never reaches full light in its middle.
  const float peak = std::erf(half_w / (sigma * std::numbers::sqrt2_v<float>)) *
                     std::erf(half_h / (sigma * std::numbers::sqrt2_v<float>));

  // The dense samples must cover the rounded corner too where it is larger than the blur, or the
  // curve would look faceted.
  const std::vector<float> xs = glow_samples(half_w, std::max(reach, corner), reach);
  const std::vector<float> ys = glow_samples(half_h, std::max(reach, corner), reach);
  const int columns = static_cast<int>(xs.size());
  const int rows = static_cast<int>(ys.size());
  // Neighbouring cells share their vertices. An axis has at most 2 * 13 + 1 = 27 samples, so a
  // glow costs no more than 729 vertices and 4056 indices.
  list.PrimReserve((columns - 1) * (rows - 1) * 6, columns * rows);
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  for (float y : ys) {
    for (float x : xs) {
      const float light =
          peak * edge_light(rounded_rect_distance(x, y, half_w, half_h, corner), sigma);
      const auto alpha = static_cast<std::uint8_t>(std::lround(colour.a * light));
      list.PrimWriteVtx({centre.x + x, centre.y + y}, uv, to_imgui(colour.with_alpha(alpha)));
    }
  }
  for (int row = 0; row + 1 < rows; ++row) {
    for (int column = 0; column + 1 < columns; ++column) {
      const auto corner_index = static_cast<ImDrawIdx>(base + row * columns + column);
      // The vertices were written row by row, so the one directly below lies a whole row of
      // columns further on. The index loops depend on that order.
      const auto below = static_cast<ImDrawIdx>(corner_index + columns);
      list.PrimWriteIdx(corner_index);
      list.PrimWriteIdx(static_cast<ImDrawIdx>(corner_index + 1));
      list.PrimWriteIdx(static_cast<ImDrawIdx>(below + 1));
      list.PrimWriteIdx(corner_index);
      list.PrimWriteIdx(static_cast<ImDrawIdx>(below + 1));
      list.PrimWriteIdx(below);
    }
  }
}

void gradient_bar(const Canvas& canvas, const DesignRect& rect) {
  const ScreenRect area = canvas.at(rect);
  const ImU32 left = IM_COL32(160, 48, 14, 255);
  const ImU32 right = to_imgui(palette::gold);
  // The toolkit takes the colours clockwise from the top left, so this order makes the gradient
  // run from left to right.
  canvas.list->AddRectFilledMultiColor(area.min, area.max, left, right, right, left);
}

void fade_down(const Canvas& canvas, const DesignRect& rect, Colour colour) {
  const ScreenRect area = canvas.at(rect);
  // Keeps the same red, green and blue at zero alpha; fading from transparent black would darken
  // the middle of the gradient.
  const ImU32 top = to_imgui(colour.with_alpha(0));
  const ImU32 bottom = to_imgui(colour);
  canvas.list->AddRectFilledMultiColor(area.min, area.max, top, top, bottom, bottom);
}

void chamfered_fill(const Canvas& canvas, const DesignRect& rect, float chamfer, Colour top,
                    Colour bottom) {
  // The corners stay in design units until the colours are worked out, because the gradient is
  // measured against rect. With height 60 and chamfer 12 they lie at 0, 0.2, 0.8 and 1 of the way
  // down.
  const std::array<ImVec2, 8> corners =
      octagon(rect.x, rect.y, rect.right(), rect.bottom(), chamfer);
  std::array<ImVec2, 8> points{};
  std::array<ImU32, 8> colours{};
  // Keeps the division below finite for a rectangle without height.
  const float height = std::max(rect.height, 1.0f);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    points[i] = canvas.at(corners[i]);
    colours[i] = to_imgui(blend(top, bottom, (corners[i].y - rect.y) / height));
  }
  fill_fan(*canvas.list, canvas.at(rect.centre()), to_imgui(blend(top, bottom, 0.5f)),
           points.data(), colours.data(), 8);
}

namespace {

// The colours of one button state: the outer body runs from outer_top part of the way to shade,
// the inner body from inner_top all the way to it, and rim is the thin line drawn last.
struct FaceColours {
  Colour outer_top;
  Colour shade;
  Colour inner_top;
  Colour rim;
  int gloss_alpha;  // negative: no gloss
};

FaceColours face_colours(ButtonState state) {
  switch (state) {
    case ButtonState::hovered:
      return {{255, 160, 96}, {64, 12, 8}, {168, 48, 22}, {255, 214, 170, 110}, 34};
    case ButtonState::pressed:
      // Here the inner body is darker at the top than at the bottom, the reverse of the other
      // states, which together with the missing gloss makes the button look pushed in.
      return {{200, 96, 52}, {110, 26, 14}, {70, 14, 8}, {255, 196, 140, 40}, -1};
    case ButtonState::disabled:
      return {{92, 80, 72}, {20, 17, 16}, {44, 38, 35}, {160, 140, 124, 30}, 10};
    case ButtonState::normal:
      break;
  }
  return {{236, 120, 64}, {46, 8, 6}, {132, 34, 18}, {255, 196, 140, 70}, 34};
}

// The gloss over the upper 45 % of the inner body, following its chamfer.
void gloss(const Canvas& canvas, const DesignRect& inner, float chamfer, int alpha) {
  const float height = 0.45f * inner.height;
  const float top = inner.y;
  const float line = top + height;
  std::vector<ImVec2> corners;
  // When the gloss ends below the chamfer it has six corners, the full width at its lower line.
  // Otherwise that line still crosses the slanted sides: with inner height 20 and chamfer 10 the
  // gloss is 9 high, so cut is 1 and the line is inset by 1 on each side.
  if (line >= top + chamfer) {
    corners = {{inner.x + chamfer, top},
               {inner.right() - chamfer, top},
               {inner.right(), top + chamfer},
               {inner.right(), line},
               {inner.x, line},
               {inner.x, top + chamfer}};
  } else {
    const float cut = chamfer - (line - top);
    corners = {{inner.x + chamfer, top},
               {inner.right() - chamfer, top},
               {inner.right() - cut, line},
               {inner.x + cut, line}};
  }
  const Colour light{255, 236, 214, static_cast<std::uint8_t>(alpha)};
  std::vector<ImVec2> points;
  std::vector<ImU32> colours;
  // The average of the corners lies inside a convex shape, as the fan's centre must. Its colour is
  // taken at its own height, so the fade stays even across the triangles.
  ImVec2 middle{0, 0};
  for (const ImVec2& corner : corners) {
    points.push_back(canvas.at(corner));
    colours.push_back(
        to_imgui(blend(light, palette::transparent, (corner.y - top) / std::max(height, 1.0f))));
    middle.x += corner.x / static_cast<float>(corners.size());
    middle.y += corner.y / static_cast<float>(corners.size());
  }
  const ImU32 middle_colour =
      to_imgui(blend(light, palette::transparent, (middle.y - top) / std::max(height, 1.0f)));
  fill_fan(*canvas.list, canvas.at(middle), middle_colour, points.data(), colours.data(),
           static_cast<int>(points.size()));
}

}  // namespace

void tick_mark(const Canvas& canvas, const DesignRect& box, Colour colour) {
  // Laid out for a 24-unit box and scaled with it.
  const float unit = std::min(box.width, box.height) / 24;
  const ImVec2 c = box.centre();
  // In a 24-unit box the stroke runs through (5.5, 12.5), (10, 17) and (18.5, 6.5).
  const std::array<ImVec2, 3> points = {canvas.at(ImVec2{c.x - 6.5f * unit, c.y + 0.5f * unit}),
                                        canvas.at(ImVec2{c.x - 2.0f * unit, c.y + 5.0f * unit}),
                                        canvas.at(ImVec2{c.x + 6.5f * unit, c.y - 5.5f * unit})};
  canvas.list->AddPolyline(points.data(), static_cast<int>(points.size()), to_imgui(colour),
                           ImDrawFlags_None, std::max(canvas.len(2.2f * unit), 1.4f));
}

void big_button_face(const Canvas& canvas, const DesignRect& rect, ButtonState state) {
  const FaceColours colours = face_colours(state);
  // A third of the height up to 12: a button 30 high gets 10, one of 36 or more gets 12. This also
  // stays below half the height, as octagon needs.
  const float chamfer = std::min(rect.height / 3.0f, 12.0f);
  chamfered_fill(canvas, rect, chamfer, colours.outer_top,
                 blend(colours.outer_top, colours.shade, 0.55f));
  const DesignRect inner = rect.shrunk(2.0f);
  const float inner_chamfer = std::max(chamfer - 0.8f, 0.0f);
  chamfered_fill(canvas, inner, inner_chamfer, colours.inner_top, colours.shade);
  // A negative alpha has to be stopped here, since gloss casts it to 8 bits and -1 would become a
  // fully opaque 255.
  if (colours.gloss_alpha >= 0) gloss(canvas, inner, inner_chamfer, colours.gloss_alpha);
  const DesignRect rim = rect.shrunk(5.0f);
  const std::array<ImVec2, 8> corners =
      octagon(rim.x, rim.y, rim.right(), rim.bottom(), std::max(chamfer - 2.5f, 0.0f));
  std::array<ImVec2, 8> points{};
  for (std::size_t i = 0; i < corners.size(); ++i) points[i] = canvas.at(corners[i]);
  canvas.list->AddPolyline(points.data(), 8, to_imgui(colours.rim), ImDrawFlags_Closed,
                           canvas.len(1.0f));
}

// Repeats a stretch of texture along one axis, cutting the last tile short rather than squeezing
// it. From 0 to 25 with tiles of 10 gives 0-10, 10-20 and 20-25, the last showing only the first
// half of the texture stretch.
std::vector<SliceSpan> tile_span(float start, float end, float uv_start, float uv_end,
                                 float tile_length, float texture_pixels) {
  if (end <= start) return {};
  // A tile length of 0 would never advance the loop, and a tiny one would make a flood of quads,
  // so the texture is stretched once instead.
  if (tile_length <= 0.5f) return {{start, end, uv_start, uv_end}};
  // Staying half a texel inside the stretch stops linear filtering from mixing in the texels next
  // to it, which would show as seams between tiles.
  const float half_texel = 0.5f / texture_pixels;
  std::vector<SliceSpan> tiles;
  for (float at = start; at < end; at += tile_length) {
    const float stop = std::min(at + tile_length, end);
    const float part = (stop - at) / tile_length;
    const float from = uv_start + half_texel;
    const float to = uv_start + (uv_end - uv_start) * part - half_texel;
    // For a very thin last tile the two insets would cross and mirror the texture; the maximum
    // holds it at a single texel position.
    tiles.push_back({at, stop, from, std::max(to, from)});
  }
  return tiles;
}

void nine_slice(const Canvas& canvas, const DesignRect& rect, Colour tint) {
  const Texture& frame = canvas.frame;
  // Corners of 14 texels on both sides need 28, so 29 leaves at least one texel to tile between
  // them.
  if (frame.id == nullptr || frame.width < 29 || frame.height < 29) return;
  const ScreenRect area = canvas.at(rect);
  // The 14 texels of a corner are drawn 7 units wide, and the tiles below are halved to match. A
  // rectangle only 10 wide gets corners of 5, with no room left for tiles between them.
  const float corner = canvas.len(std::min({7.0f, rect.width / 2, rect.height / 2}));
  const float u = 14.0f / frame.width;
  const float v = 14.0f / frame.height;
  const float tile_w = (frame.width - 28.0f) * canvas.space.scale / 2;
  const float tile_h = (frame.height - 28.0f) * canvas.space.scale / 2;

  std::vector<SliceSpan> columns = {{area.min.x, area.min.x + corner, 0, u}};
  for (const SliceSpan& tile :
       tile_span(area.min.x + corner, area.max.x - corner, u, 1 - u, tile_w, frame.width)) {
    columns.push_back(tile);
  }
  columns.push_back({area.max.x - corner, area.max.x, 1 - u, 1});
  std::vector<SliceSpan> rows = {{area.min.y, area.min.y + corner, 0, v}};
  for (const SliceSpan& tile :
       tile_span(area.min.y + corner, area.max.y - corner, v, 1 - v, tile_h, frame.height)) {
    rows.push_back(tile);
  }
  rows.push_back({area.max.y - corner, area.max.y, 1 - v, 1});

  ImDrawList& list = *canvas.list;
  const ImU32 colour = to_imgui(tint);
  // The texture must be set before reserving, because the reserved indices are counted to the draw
  // command current at that moment.
  list.PushTextureID(frame.id);
  const int quads = static_cast<int>(columns.size() * rows.size());
  list.PrimReserve(quads * 6, quads * 4);
  for (const SliceSpan& row : rows) {
    for (const SliceSpan& column : columns) {
      list.PrimRectUV({column.start, row.start}, {column.end, row.end},
                      {column.uv_start, row.uv_start}, {column.uv_end, row.uv_end}, colour);
    }
  }
  list.PopTextureID();
}

}  // namespace quarnel
