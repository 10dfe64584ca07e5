#include "window/look.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <span>

namespace quarnel {
namespace {

// Exactly the design sizes the screens draw with, so that no text is a larger size scaled down.
constexpr std::array<float, 8> kProportionalSizes = {12.5f, 13.0f, 13.5f, 14.0f,
                                                     14.5f, 15.0f, 15.5f, 16.0f};
constexpr std::array<float, 13> kTitleSizes = {10.5f, 11.5f, 12.0f, 12.5f, 13.0f, 14.0f, 16.0f,
                                               17.0f, 18.0f, 20.0f, 22.0f, 26.0f, 30.0f};

// The replacement character alone.
constexpr std::array<ImWchar, 3> kReplacement = {0xFFFD, 0xFFFD, 0};

ImFont* add_face(ImFontAtlas& atlas, std::span<const std::uint8_t> bytes, float size,
                 const ImWchar* ranges, bool merge = false) {
  if (bytes.empty()) return nullptr;
  ImFontConfig config;
  config.MergeMode = merge;
  // The toolkit copies bytes it does not own for every font added: 21 sizes of five faces made
  // about 200 MB of copies and most of the atlas's time. Offered as its own, they are used in
  // place...
  config.FontDataOwnedByAtlas = true;
  config.OversampleH = 2;
  config.OversampleV = 1;
  // The toolkit only reads the bytes.
  void* data = const_cast<std::uint8_t*>(bytes.data());
  const int config_count = atlas.ConfigData.Size;
  ImFont* font =
      atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes.size()), size, &config, ranges);
  // ...but they belong to the program, so the atlas must never free them.
  if (atlas.ConfigData.Size > config_count) atlas.ConfigData.back().FontDataOwnedByAtlas = false;
  return font;
}

// Every face of the family that has glyphs to bake, at one size; with the characters the texts
// added, or with the launcher's own alone.
FaceFonts add_family_fonts(ImFontAtlas& atlas, const GlyphSet& glyphs, FontFamily family,
                           float size, bool with_added) {
  const FamilyFaces& faces = glyphs.faces(family);
  FaceFonts fonts{{}, faces.arrows, faces.missing};
  for (std::size_t face = 0; face < faces.faces.size(); ++face) {
    const ImWchar* ranges =
        with_added ? glyphs.ranges(family, face) : glyphs.own_ranges(family, face);
    fonts.faces.push_back(ranges == nullptr ? nullptr
                                            : add_face(atlas, faces.faces[face], size, ranges));
    // A stock widget writes with the first face alone: for what that lacks it shows the
    // replacement glyph of the face that draws the missing characters in runs.
    if (face == 0 && fonts.faces[0] != nullptr && faces.missing != 0) {
      add_face(atlas, faces.faces[faces.missing], size, kReplacement.data(), true);
    }
  }
  return fonts;
}

bool draws_added_text(std::span<const float> sizes, float size) {
  return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

}  // namespace

FontSet install_look(const GlyphSet& glyphs, float scale) {
  return install_look(glyphs, scale,
                      {{kProportionalSizes.begin(), kProportionalSizes.end()},
                       {kTitleSizes.begin(), kTitleSizes.end()}});
}

FontSet install_look(const GlyphSet& glyphs, float scale, const AddedTextSizes& added) {
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas& atlas = *io.Fonts;
  FontSet fonts;
  // The same product the screens compute (design size times the design space's scale), so that
  // the sizes they ask for match the baked ones exactly.
  for (float size : kProportionalSizes) {
    const float baked = size * scale;
    FaceFonts faces = add_family_fonts(atlas, glyphs, FontFamily::proportional, baked,
                                       draws_added_text(added.proportional, size));
    if (faces.first() == nullptr) continue;
    if (size == kBodyTextSize) io.FontDefault = faces.first();
    fonts.add(FontFamily::proportional, baked, std::move(faces));
  }
  for (float size : kTitleSizes) {
    const float baked = size * scale;
    FaceFonts faces = add_family_fonts(atlas, glyphs, FontFamily::title, baked,
                                       draws_added_text(added.title, size));
    if (faces.first() != nullptr) fonts.add(FontFamily::title, baked, std::move(faces));
  }
  apply_theme(ImGui::GetStyle(), scale);
  return fonts;
}

void apply_theme(ImGuiStyle& style, float scale) {
  style = ImGuiStyle();
  ImGui::StyleColorsDark(&style);
  const auto rgb = [](int r, int g, int b) {
    return ImVec4(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                  static_cast<float>(b) / 255.0f, 1.0f);
  };
  ImVec4* colours = style.Colors;
  colours[ImGuiCol_TextSelectedBg] = rgb(160, 48, 14);
  colours[ImGuiCol_NavHighlight] = rgb(232, 190, 110);
  colours[ImGuiCol_FrameBg] = rgb(8, 6, 5);
  colours[ImGuiCol_WindowBg] = rgb(14, 11, 10);
  colours[ImGuiCol_ChildBg] = rgb(14, 11, 10);
  colours[ImGuiCol_PopupBg] = rgb(14, 11, 10);
  colours[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
  style.ScrollbarSize = 5.0f;
  style.FrameBorderSize = 1.0f;
  style.ScaleAllSizes(scale);
}

}  // namespace quarnel
