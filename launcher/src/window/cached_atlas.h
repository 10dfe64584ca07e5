#pragma once

#include <imgui.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace quarnel {

// What building an atlas through its cache file did.
struct CachedAtlasBuild {
  bool from_file = false;
  // The bytes the file should hold from now on, when the atlas was built anew (so the file was
  // missing, damaged or made for other fonts); empty otherwise.
  std::string to_store;
};

// Builds the atlas with the fonts registered in it, with the replacement glyph as each font's
// fallback (make_replacement_glyph_the_fallback). False when the toolkit could not.
bool build_atlas(ImFontAtlas& atlas);

// Builds the atlas as build_atlas does, taken from the file when that holds an atlas
// of exactly these fonts, sizes and glyphs; otherwise rasterised, and the file's new bytes
// returned to be stored off the window's way (store_atlas_file).
CachedAtlasBuild build_atlas_cached(ImFontAtlas& atlas, const std::filesystem::path& file);

// Puts the bytes in place as the file, in one step; its folder is made when missing. A failure
// is dropped: the next window builds its atlas again.
void store_atlas_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace quarnel
