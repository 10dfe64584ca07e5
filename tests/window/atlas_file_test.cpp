#include "window/atlas_file.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "resources/embedded.h"
#include "temp_folder.h"
#include "window/cached_atlas.h"

namespace quarnel {
namespace {

// How the fonts of a small atlas are registered: two sizes of one face, the second with a
// second face merged in, as the look's families are.
struct AtlasRecipe {
  std::vector<ImWchar> ranges = {0x20, 0x7E, 0x2192, 0x2192, 0};
  float first_size = 13.0f;
  float second_size = 20.0f;
  int oversample_h = 2;
  std::span<const std::uint8_t> face = resources::fallback_font();
  std::span<const std::uint8_t> merged = resources::alegreya_font();
};

// A toolkit context of its own with the recipe's fonts registered in its atlas, not built.
class AtlasContext {
 public:
  explicit AtlasContext(const AtlasRecipe& recipe) : recipe_(recipe) {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    atlas_ = ImGui::GetIO().Fonts;
    add(recipe_.face, recipe_.first_size, false);
    add(recipe_.face, recipe_.second_size, false);
    add(recipe_.merged, recipe_.second_size, true);
  }
  ~AtlasContext() { ImGui::DestroyContext(context_); }
  AtlasContext(const AtlasContext&) = delete;
  AtlasContext& operator=(const AtlasContext&) = delete;

  ImFontAtlas& atlas() const { return *atlas_; }

 private:
  void add(std::span<const std::uint8_t> face, float size, bool merge) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    config.MergeMode = merge;
    config.OversampleH = recipe_.oversample_h;
    config.OversampleV = 1;
    void* data = const_cast<std::uint8_t*>(face.data());
    atlas().AddFontFromMemoryTTF(data, static_cast<int>(face.size()), size, &config,
                                 recipe_.ranges.data());
  }

  AtlasRecipe recipe_;
  ImGuiContext* context_;
  ImFontAtlas* atlas_;
};

// The bytes of the recipe's atlas, built the toolkit's way.
std::string baked_bytes(const AtlasRecipe& recipe) {
  AtlasContext context(recipe);
  EXPECT_TRUE(context.atlas().Build());
  return encode_atlas(context.atlas(), atlas_inputs_key(context.atlas()));
}

void expect_same_glyph(const ImFontGlyph& a, const ImFontGlyph& b) {
  EXPECT_EQ(a.Codepoint, b.Codepoint);
  EXPECT_EQ(a.Visible, b.Visible);
  for (const auto& [x, y] : {std::pair{a.X0, b.X0},
                             {a.Y0, b.Y0},
                             {a.X1, b.X1},
                             {a.Y1, b.Y1},
                             {a.U0, b.U0},
                             {a.V0, b.V0},
                             {a.U1, b.U1},
                             {a.V1, b.V1},
                             {a.AdvanceX, b.AdvanceX}}) {
    EXPECT_EQ(x, y) << "glyph U+" << std::hex << a.Codepoint;
  }
}

// The restored atlas draws exactly what the built one draws: the same pixels, the same glyphs
// at the same places, the same metrics, white pixel and baked lines, and working lookups.
TEST(AtlasFile, RestoresTheAtlasItWasMadeFrom) {
  const AtlasRecipe recipe;
  AtlasContext built(recipe);
  ASSERT_TRUE(built.atlas().Build());
  const std::uint64_t key = atlas_inputs_key(built.atlas());
  const std::string bytes = encode_atlas(built.atlas(), key);
  const ImFontAtlas& a = built.atlas();

  AtlasContext restored(recipe);
  ImFontAtlas& b = restored.atlas();
  ASSERT_EQ(atlas_inputs_key(b), key);
  ASSERT_TRUE(restore_atlas(b, bytes, key));

  EXPECT_TRUE(b.IsBuilt());
  ASSERT_EQ(a.TexWidth, b.TexWidth);
  ASSERT_EQ(a.TexHeight, b.TexHeight);
  EXPECT_EQ(std::memcmp(a.TexPixelsAlpha8, b.TexPixelsAlpha8,
                        static_cast<std::size_t>(a.TexWidth) * a.TexHeight),
            0);
  EXPECT_EQ(a.TexUvWhitePixel.x, b.TexUvWhitePixel.x);
  EXPECT_EQ(a.TexUvWhitePixel.y, b.TexUvWhitePixel.y);
  EXPECT_EQ(std::memcmp(a.TexUvLines, b.TexUvLines, sizeof a.TexUvLines), 0);
  ASSERT_EQ(a.Fonts.Size, b.Fonts.Size);
  for (int i = 0; i < a.Fonts.Size; ++i) {
    const ImFont& fa = *a.Fonts[i];
    const ImFont& fb = *b.Fonts[i];
    EXPECT_EQ(fa.FontSize, fb.FontSize);
    EXPECT_EQ(fa.Ascent, fb.Ascent);
    EXPECT_EQ(fa.Descent, fb.Descent);
    EXPECT_EQ(fa.ConfigDataCount, fb.ConfigDataCount);
    ASSERT_EQ(fa.Glyphs.Size, fb.Glyphs.Size);
    for (int g = 0; g < fa.Glyphs.Size; ++g) expect_same_glyph(fa.Glyphs[g], fb.Glyphs[g]);
    ASSERT_NE(fb.FallbackGlyph, nullptr);
    EXPECT_EQ(fa.FallbackGlyph->Codepoint, fb.FallbackGlyph->Codepoint);
    // The merged face's arrow is found through the rebuilt lookup table.
    const ImFontGlyph* arrow = fb.FindGlyphNoFallback(0x2192);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->AdvanceX, fa.FindGlyphNoFallback(0x2192)->AdvanceX);
  }
}

// Anything the atlas is made from changes the key, so a file made for other fonts is not taken.
TEST(AtlasFile, KeyFollowsEveryInputOfTheAtlas) {
  std::vector<std::uint8_t> changed_face(resources::fallback_font().begin(),
                                         resources::fallback_font().end());
  changed_face[33] ^= 1;
  const std::uint64_t base = atlas_inputs_key(AtlasContext(AtlasRecipe{}).atlas());
  const std::vector<std::pair<const char*, std::function<void(AtlasRecipe&)>>> changes = {
      {"a size", [](AtlasRecipe& r) { r.second_size = 21.0f; }},
      {"the glyph set",
       [](AtlasRecipe& r) {
         r.ranges = {0x20, 0x7E, 0x2192, 0x2193, 0};
       }},
      {"the oversampling", [](AtlasRecipe& r) { r.oversample_h = 3; }},
      {"the merged face", [](AtlasRecipe& r) { r.merged = resources::cinzel_font(); }},
      {"the length of a face",
       [](AtlasRecipe& r) { r.face = r.face.subspan(0, r.face.size() - 1); }},
      {"a checksum in a face's table directory",
       [&changed_face](AtlasRecipe& r) { r.face = changed_face; }},
  };
  EXPECT_EQ(atlas_inputs_key(AtlasContext(AtlasRecipe{}).atlas()), base);
  for (const auto& [what, change] : changes) {
    AtlasRecipe recipe;
    change(recipe);
    EXPECT_NE(atlas_inputs_key(AtlasContext(recipe).atlas()), base) << what;
  }
}

// A file that is stale, cut short or damaged is refused and leaves the atlas unbuilt, to be
// built the usual way.
TEST(AtlasFile, RefusesStaleCutOrDamagedBytes) {
  const AtlasRecipe recipe;
  const std::string good = baked_bytes(recipe);
  const std::uint64_t key = atlas_inputs_key(AtlasContext(recipe).atlas());
  const auto flipped = [&good](std::size_t at) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    return bytes;
  };
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"the header only", good.substr(0, 32)},
      {"cut in the glyph tables", good.substr(0, 200)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"one byte more", good + '\0'},
      {"another layout's magic", flipped(7)},
      {"a damaged pixel", flipped(good.size() - 10)},
      {"a damaged glyph", flipped(100)},
  };
  for (const auto& [what, bytes] : cases) {
    AtlasContext context(recipe);
    EXPECT_FALSE(restore_atlas(context.atlas(), bytes, key)) << what;
    EXPECT_FALSE(context.atlas().IsBuilt()) << what;
    EXPECT_EQ(context.atlas().Fonts[0]->Glyphs.Size, 0) << what;
  }
  AtlasRecipe other = recipe;
  other.first_size = 14.0f;
  AtlasContext stale(other);
  EXPECT_FALSE(restore_atlas(stale.atlas(), good, atlas_inputs_key(stale.atlas())));
  EXPECT_FALSE(stale.atlas().IsBuilt());
}

// The first window bakes and hands back the file's bytes; once they are stored, the next one
// takes its atlas from the file; a file that is garbage is replaced.
TEST(CachedAtlas, BakesOnceAndThenReadsTheFile) {
  const TempFolder folder;
  const std::filesystem::path file = folder.path() / "cache" / "font_atlas.bin";
  const AtlasRecipe recipe;
  {
    AtlasContext context(recipe);
    CachedAtlasBuild built = build_atlas_cached(context.atlas(), file);
    EXPECT_FALSE(built.from_file);
    EXPECT_TRUE(context.atlas().IsBuilt());
    ASSERT_FALSE(built.to_store.empty());
    store_atlas_file(file, built.to_store);
  }
  {
    AtlasContext context(recipe);
    const CachedAtlasBuild built = build_atlas_cached(context.atlas(), file);
    EXPECT_TRUE(built.from_file);
    EXPECT_TRUE(built.to_store.empty());
    EXPECT_TRUE(context.atlas().IsBuilt());
  }
  folder.write("cache/font_atlas.bin", "not an atlas");
  AtlasContext context(recipe);
  const CachedAtlasBuild built = build_atlas_cached(context.atlas(), file);
  EXPECT_FALSE(built.from_file);
  EXPECT_TRUE(context.atlas().IsBuilt());
  EXPECT_EQ(built.to_store, baked_bytes(recipe));
}

}  // namespace
}  // namespace quarnel
