/*
 * Checks the drawing kit at two levels. Colour blending, tile spans, upper case and font choice
 * are called directly and compared with worked values. The painters run inside a toolkit frame
 * opened by the fixture, which copies the vertices they add; shapes are then judged by vertex
 * positions, colours and counts, without rendering a picture. Tests that measure text or place a
 * tooltip are skipped when the fixture has no fonts.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "toolkit_context.h"
#include "window/kit_painters.h"
#include "window/kit_text.h"
#include "window/kit_tooltip.h"
#include "window/screen_panel.h"

namespace quarnel {
namespace {

TEST(Blend, InterpolatesEachChannelRoundedAndClampsT) {
  // Half of 255 is 127.5 and rounds up to 128.
  EXPECT_EQ(blend({0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f), (Colour{128, 128, 128, 128}));
  // A t below 0 gives the first colour and one above 1 the second, so nothing is extrapolated.
  EXPECT_EQ(blend({10, 20, 30, 40}, {110, 120, 130, 140}, -3), (Colour{10, 20, 30, 40}));
  EXPECT_EQ(blend({10, 20, 30, 40}, {110, 120, 130, 140}, 7), (Colour{110, 120, 130, 140}));
  // Red is 236 - 190 * 0.55 = 131.5, so 132; green is 58.4, so 58; blue is 32.1, so 32. A colour
  // given without alpha is opaque.
  EXPECT_EQ(blend({236, 120, 64}, {46, 8, 6}, 0.55f), (Colour{132, 58, 32, 255}));
}

TEST(TileSpan, RepeatsTheMiddleAtHalfTheTexturePixelsAndShortensTheLastTile) {
  // A 300-unit button: the middle column runs from 7 to 293 in tiles of (160 - 28) / 2 = 66.
  const std::vector<SliceSpan> tiles = tile_span(7, 293, 14.0f / 160, 1 - 14.0f / 160, 66, 160);
  // The span is 286 long: four full tiles take 264 and the fifth gets the remaining 22.
  ASSERT_EQ(tiles.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(tiles[i].end - tiles[i].start, 66);
  EXPECT_FLOAT_EQ(tiles[4].end, 293);
  EXPECT_FLOAT_EQ(tiles[4].end - tiles[4].start, 22);
  // The texture range is drawn in by half a texel at both ends, so that linear filtering does not
  // blend in the texels of the neighbouring corner at each seam.
  const float half_texel = 0.5f / 160;
  EXPECT_FLOAT_EQ(tiles[0].uv_start, 14.0f / 160 + half_texel);
  EXPECT_FLOAT_EQ(tiles[0].uv_end, 1 - 14.0f / 160 - half_texel);
  // The short tile shows a third of the middle range.
  EXPECT_NEAR(tiles[4].uv_end, 14.0f / 160 + (132.0f / 160) / 3 - half_texel, 1e-6);

  EXPECT_TRUE(tile_span(7, 7, 0.1f, 0.9f, 66, 160).empty());
  // A tile of half a unit is not repeated: the span becomes one stretched piece, and its texture
  // range is kept as given, without the half-texel inset.
  const std::vector<SliceSpan> one = tile_span(7, 100, 0.1f, 0.9f, 0.5f, 160);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_FLOAT_EQ(one[0].uv_start, 0.1f);
  EXPECT_FLOAT_EQ(one[0].uv_end, 0.9f);
}

TEST(Upper, FollowsUnicodeCaseForTheLaunchersScripts) {
  EXPECT_EQ(upper("pt"), "PT");
  EXPECT_EQ(upper("Jogar"), "JOGAR");
  EXPECT_EQ(upper("ação é já"), "AÇÃO É JÁ");
  // The result can be longer than the input, as one letter becomes two here.
  EXPECT_EQ(upper("straße"), "STRASSE");
  EXPECT_EQ(upper("ÿ łódź"), "Ÿ ŁÓDŹ");
  EXPECT_EQ(upper("играть ωσς"), "ИГРАТЬ ΩΣΣ");
  // The division sign sits among the lower-case Latin-1 letters, 0x20 above the multiplication
  // sign, so a plain offset over that block would turn one into the other.
  EXPECT_EQ(upper("1 ÷ 2"), "1 ÷ 2");
}

TEST(FontSet, PicksTheSmallestBakedSizeAtOrAboveTheAskedOne) {
  FontSet fonts;
  ImFont small;
  ImFont large;
  ImFont title;
  fonts.add(FontFamily::proportional, 14, {{&small}});
  fonts.add(FontFamily::proportional, 28, {{&large}});
  fonts.add(FontFamily::title, 16, {{&title}});
  EXPECT_EQ(fonts.pick(FontFamily::proportional, 12.5f).font, &small);
  // The choice keeps the asked size, not the baked one: the 14 font is to be drawn scaled down to
  // 12.5.
  EXPECT_EQ(fonts.pick(FontFamily::proportional, 12.5f).size, 12.5f);
  EXPECT_EQ(fonts.pick(FontFamily::proportional, 14.5f).font, &large);
  // With nothing baked at 40 or above, the largest font of the family is used and has to be
  // enlarged.
  EXPECT_EQ(fonts.pick(FontFamily::proportional, 40).font, &large);
  // Families are searched apart: the proportional 14 is closer to 13, yet the title font of 16 is
  // picked.
  EXPECT_EQ(fonts.pick(FontFamily::title, 13).font, &title);
}

// Draws into a window of a fresh frame and gives its draw list to the check.
class KitTest : public ::testing::Test {
 protected:
  void paint(const std::function<void(const Canvas&)>& draw) {
    ImGui::NewFrame();
    const DesignSpace space = begin_screen_panel("kit");
    Canvas canvas{ImGui::GetWindowDrawList(), space, &toolkit.fonts(), frame_texture, nullptr};
    list = canvas.list;
    // Marks where the test's own drawing starts, so vertices already in the list are not counted.
    first_vertex = list->VtxBuffer.Size;
    draw(canvas);
    // Copied while the frame is open, because the toolkit clears and refills this buffer in later
    // frames.
    vertices.assign(list->VtxBuffer.Data + first_vertex,
                    list->VtxBuffer.Data + list->VtxBuffer.Size);
    end_screen_panel();
    // Closes the frame without rendering it; the toolkit requires this before the next NewFrame,
    // and some tests paint several times.
    ImGui::EndFrame();
  }

  ToolkitContext toolkit;
  // The size matters to the frame tests: at half the texture pixels a middle tile is (160 - 28) /
  // 2 = 66 wide and (120 - 28) / 2 = 46 high.
  Texture frame_texture{reinterpret_cast<ImTextureID>(7), 160, 120};
  ImDrawList* list = nullptr;
  int first_vertex = 0;
  std::vector<ImDrawVert> vertices;
};

int alpha_of(const ImDrawVert& vertex) { return static_cast<int>(vertex.col >> IM_COL32_A_SHIFT); }

TEST_F(KitTest, TooltipStaysInsideTheWindowFrame) {
  if (!toolkit.has_fonts()) GTEST_SKIP() << "no system font";
  // The frame's inner line lies 10 units in from each edge, 1 unit wide.
  constexpr float kInside = 10.5f;
  // The corners and edges are where a tooltip set beside the pointer would spill over the frame.
  const ImVec2 pointers[] = {{1228, 34}, {1279, 799}, {0, 0}, {640, 400}, {3, 795}};
  for (const ImVec2 pointer : pointers) {
    ImGui::GetIO().MousePos = pointer;
    ImDrawList* foreground = nullptr;
    paint([&foreground](const Canvas& canvas) {
      // The tooltip is checked in the foreground list, which lies above all windows, so the
      // fixture's `vertices` cannot be used here.
      foreground = ImGui::GetForegroundDrawList();
      themed_tooltip(canvas, "Fechar a janela");
    });
    // Without this the loop below would pass when nothing was drawn.
    ASSERT_GT(foreground->VtxBuffer.Size, 0);
    for (const ImDrawVert& vertex : foreground->VtxBuffer) {
      EXPECT_GE(vertex.pos.x, kInside) << pointer.x << "," << pointer.y;
      EXPECT_LE(vertex.pos.x, kDesignWidth - kInside) << pointer.x << "," << pointer.y;
      EXPECT_GE(vertex.pos.y, kInside) << pointer.x << "," << pointer.y;
      EXPECT_LE(vertex.pos.y, kDesignHeight - kInside) << pointer.x << "," << pointer.y;
    }
  }
}

TEST_F(KitTest, GlowFallsOffSmoothlyFromItsMiddleToNothing) {
  paint([](const Canvas& canvas) {
    glow(canvas, {480, 182, 320, 133}, 60, 90, palette::ember.with_alpha(160));
  });
  // The vertices on the horizontal middle line, from the centre outwards.
  std::map<float, int> right_half;
  for (const ImDrawVert& vertex : vertices) {
    // The rectangle's centre is 480 + 160 = 640 across and 182 + 66.5 = 248.5 down. The map sorts
    // the points by x and keeps one for each.
    if (std::abs(vertex.pos.y - 248.5f) < 0.01f && vertex.pos.x >= 640) {
      right_half[vertex.pos.x] = alpha_of(vertex);
    }
  }
  ASSERT_GE(right_half.size(), 10u);
  EXPECT_GE(right_half.begin()->second, 150);
  EXPECT_EQ(right_half.rbegin()->second, 0);
  int previous = right_half.begin()->second;
  for (const auto& [x, alpha] : right_half) {
    EXPECT_LE(alpha, previous) << "at x " << x;
    // Limits the drop between neighbouring points, so a glow that ends in a hard edge fails even
    // though it never brightens.
    EXPECT_LE(previous - alpha, 40) << "a step at x " << x;
    previous = alpha;
  }
  for (const ImDrawVert& vertex : vertices) {
    // The mask drops alpha: even fully transparent vertices keep the ember colour, so the fade
    // does not drift towards black.
    EXPECT_EQ(vertex.col & 0x00FFFFFF, IM_COL32(224, 78, 26, 0));
  }
}

TEST_F(KitTest, SmallGlowNeverReachesFullStrength) {
  paint([](const Canvas& canvas) {
    glow(canvas, {35, 31, 6, 6}, 3, 12, palette::ember.with_alpha(160));
  });
  int brightest = 0;
  for (const ImDrawVert& vertex : vertices) brightest = std::max(brightest, alpha_of(vertex));
  EXPECT_GT(brightest, 40);
  EXPECT_LT(brightest, 160);
}

TEST_F(KitTest, PressedBigButtonHasNoGloss) {
  std::map<ButtonState, std::size_t> counts;
  for (ButtonState state :
       {ButtonState::normal, ButtonState::hovered, ButtonState::pressed, ButtonState::disabled}) {
    paint([state](const Canvas& canvas) { big_button_face(canvas, {930, 676, 296, 88}, state); });
    counts[state] = vertices.size();
  }
  EXPECT_EQ(counts[ButtonState::normal], counts[ButtonState::hovered]);
  EXPECT_EQ(counts[ButtonState::normal], counts[ButtonState::disabled]);
  // The pressed face differs by exactly the seven vertices of the gloss; counts say nothing about
  // colours.
  EXPECT_EQ(counts[ButtonState::pressed] + 7, counts[ButtonState::normal]);  // the gloss fan
}

TEST_F(KitTest, NarrowFrameHasHalfWidthCornersAndNoMiddleColumn) {
  // Two corners of 7 units need 14, but the frame is 10 wide, so each shrinks to 5 and no middle
  // is left.
  paint([](const Canvas& canvas) { nine_slice(canvas, {100, 100, 10, 68}, palette::white); });
  float left = 1e9f;
  float right = -1e9f;
  std::vector<float> xs;
  for (const ImDrawVert& vertex : vertices) {
    left = std::min(left, vertex.pos.x);
    right = std::max(right, vertex.pos.x);
    xs.push_back(vertex.pos.x);
  }
  EXPECT_FLOAT_EQ(left, 100);
  EXPECT_FLOAT_EQ(right, 110);
  // Every column edge is the left edge, the middle (5 units in) or the right edge.
  for (float x : xs) EXPECT_TRUE(x == 100 || x == 105 || x == 110) << x;
}

TEST_F(KitTest, WideFrameTilesTheMiddle) {
  paint([](const Canvas& canvas) { nine_slice(canvas, {0, 0, 300, 40}, palette::white); });
  // Columns: corner, five tiles, corner; rows: corner, one tile of 26 (shorter than 46), corner.
  EXPECT_EQ(vertices.size(), 7u * 3u * 4u);
}

TEST_F(KitTest, FitTextShortensWithAnEllipsisAndNeverLeavesASpaceBeforeIt) {
  if (!toolkit.has_fonts()) GTEST_SKIP() << "no system font";
  paint([](const Canvas& canvas) {
    const float full = text_width(canvas, "Patch notes", FontFamily::proportional, 14);
    // A text exactly as wide as the limit is left whole.
    EXPECT_EQ(fit_text(canvas, "Patch notes", FontFamily::proportional, 14, full), "Patch notes");
    // Just wide enough for "Patch…": the cut after the space drops the space.
    const float patch = text_width(canvas, "Patch\xE2\x80\xA6", FontFamily::proportional, 14);
    EXPECT_EQ(fit_text(canvas, "Patch notes", FontFamily::proportional, 14, patch + 0.5f),
              "Patch\xE2\x80\xA6");
    // When not even the ellipsis fits, the result is empty rather than too wide.
    EXPECT_EQ(fit_text(canvas, "Patch notes", FontFamily::proportional, 14, 1), "");
  });
}

TEST_F(KitTest, AnEmptyTextWithoutBytesIsMeasuredAndFittedLikeAnEmptyString) {
  if (!toolkit.has_fonts()) GTEST_SKIP() << "no system font";
  paint([](const Canvas& canvas) {
    const ImVec2 empty = text_size(canvas, "", FontFamily::proportional, 14);
    // A default string_view has a null data pointer, unlike "", but must still get the height of a
    // line.
    const ImVec2 none = text_size(canvas, std::string_view(), FontFamily::proportional, 14);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, empty.y);
    EXPECT_EQ(fit_text(canvas, std::string_view(), FontFamily::proportional, 14, 100), "");
    // Nothing is compared here; the call just has to get through with no bytes to draw.
    draw_text_centred(canvas, {100, 100}, std::string_view(), FontFamily::proportional, 14,
                      palette::gold);
  });
}

TEST_F(KitTest, SpacedTextAddsTheSpacingBetweenCharacters) {
  if (!toolkit.has_fonts()) GTEST_SKIP() << "no system font";
  paint([](const Canvas& canvas) {
    float sum = 0;
    for (const char* letter : {"U", "P", "D", "A", "T", "E"}) {
      sum += text_width(canvas, letter, FontFamily::title, 13);
    }
    const DesignRect drawn =
        spaced_text(canvas, {200, 100}, "UPDATE", FontFamily::title, 13, palette::gold, 1.4f);
    // Six letters have five gaps, 5 * 1.4 = 7: no spacing follows the last letter, which would
    // also push the text off centre.
    EXPECT_NEAR(drawn.width, sum + 7.0f, 1e-3);
    EXPECT_NEAR(drawn.centre().x, 200, 1e-3);
    EXPECT_NEAR(drawn.centre().y, 100, 1e-3);
  });
}

}  // namespace
}  // namespace quarnel
