#include "window/look.h"

#include <imgui.h>

#include <array>
#include <fstream>
#include <iterator>

namespace quarnel {
namespace {

constexpr std::array<float, 6> kProportionalSizes = {12.5f, 14.0f, 16.0f, 18.0f, 22.0f, 28.0f};
constexpr std::array<float, 5> kTitleSizes = {13.0f, 16.0f, 20.0f, 26.0f, 34.0f};

// Latin, the punctuation block (ellipsis, dashes, quotes) and currency signs.
constexpr ImWchar kFaceRanges[] = {0x0020, 0x024F, 0x1E00, 0x1EFF, 0x2000,
                                   0x206F, 0x20A0, 0x20CF, 0};
// What the fallback adds: other scripts, arrows, shapes and symbols.
constexpr ImWchar kFallbackRanges[] = {
    0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x1E00, 0x1EFF, 0x2000, 0x206F, 0x20A0,
    0x20CF, 0x2100, 0x214F, 0x2190, 0x21FF, 0x2200, 0x22FF, 0x2300, 0x23FF, 0x2460, 0x24FF,
    0x2500, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0x2B00, 0x2BFF, 0xFFFD, 0xFFFD, 0};

ImFont* add_face(ImFontAtlas& atlas, std::span<const std::uint8_t> bytes, float size, bool merge,
                 const ImWchar* ranges, int oversample) {
  if (bytes.empty()) return nullptr;
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;  // the bytes belong to the program
  config.MergeMode = merge;
  config.OversampleH = oversample;
  config.OversampleV = 1;
  // The toolkit only reads the bytes.
  void* data = const_cast<std::uint8_t*>(bytes.data());
  return atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes.size()), size, &config, ranges);
}

// A face followed by the face that supplies the glyphs it lacks.
ImFont* add_family_font(ImFontAtlas& atlas, std::span<const std::uint8_t> face,
                        std::span<const std::uint8_t> fallback, const ImWchar* fallback_ranges,
                        float size) {
  ImFont* font = add_face(atlas, face, size, false, kFaceRanges, 2);
  if (font != nullptr) add_face(atlas, fallback, size, true, fallback_ranges, 1);
  return font;
}

}  // namespace

FontSet install_look(const LookResources& resources) {
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas& atlas = *io.Fonts;
  FontSet fonts;
  for (float size : kProportionalSizes) {
    ImFont* font = add_family_font(atlas, resources.alegreya_font, resources.fallback_font,
                                   kFallbackRanges, size);
    if (font == nullptr) continue;
    fonts.add(FontFamily::proportional, size, font);
    if (size == kBodyTextSize) io.FontDefault = font;
  }
  for (float size : kTitleSizes) {
    ImFont* font =
        add_family_font(atlas, resources.cinzel_font, resources.alegreya_font, kFaceRanges, size);
    if (font != nullptr) fonts.add(FontFamily::title, size, font);
  }
  apply_theme(ImGui::GetStyle());
  return fonts;
}

void apply_theme(ImGuiStyle& style) {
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
}

std::vector<std::uint8_t> read_fallback_font() {
  constexpr std::array<const char*, 3> kPlaces = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "C:/Windows/Fonts/seguisym.ttf",
      "C:/Windows/Fonts/segoeui.ttf",
  };
  for (const char* place : kPlaces) {
    std::ifstream file(place, std::ios::binary);
    if (!file) continue;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (!bytes.empty()) return bytes;
  }
  return {};
}

}  // namespace quarnel
