#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

// A built font atlas kept as bytes, so that a window can take its fonts from a file instead of
// rasterising every glyph again: the texture's pixels (one byte each), the places of the
// toolkit's own rectangles in it, and each font's metrics and glyphs.

// What an atlas would be built from: the atlas's settings and, for each font source in order,
// the face (its size and the bytes at both ends, where a TrueType file keeps the checksums of
// its tables), its size in pixels, oversampling, glyph ranges and other options. Two atlases with
// the same key build the same texture and glyphs.
std::uint64_t atlas_inputs_key(const ImFontAtlas& atlas);

// The bytes of a built atlas (its 8-bit pixels still held), made under the key.
std::string encode_atlas(const ImFontAtlas& atlas, std::uint64_t key);

// Makes the atlas built from the bytes, when they are whole, undamaged and were made under the
// key for an atlas with these fonts. Otherwise false, and the atlas is left unbuilt as it was.
bool restore_atlas(ImFontAtlas& atlas, std::string_view bytes, std::uint64_t key);

}  // namespace quarnel
