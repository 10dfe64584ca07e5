#include "window/atlas_file.h"

#include <imgui_internal.h>

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "common/quick_hash.h"

namespace quarnel {
namespace {

// The file's first bytes; the last one is the layout's version.
constexpr std::array<char, 8> kMagic = {'Q', 'V', 'A', 'T', 'L', 'A', 'S', 1};
// Magic, key, payload size and the payload's hash.
constexpr std::size_t kHeaderSize = 8 + 8 + 8 + 8;
// The toolkit packs no taller texture.
constexpr std::uint32_t kLargestSide = 32768;

struct StoredGlyph {
  std::uint32_t codepoint;
  std::array<float, 9> numbers;  // x0, y0, x1, y1, u0, v0, u1, v1, advance
};

struct StoredFont {
  float size;
  float ascent;
  float descent;
  std::uint32_t config_count;
  std::uint32_t fallback;
  std::vector<StoredGlyph> glyphs;
};

struct StoredRect {
  std::uint32_t x, y, width, height;
};

struct StoredAtlas {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<StoredRect> rects;
  std::vector<StoredFont> fonts;
  std::string_view pixels;
};

class Writer {
 public:
  void u32(std::uint32_t value) { raw(&value, sizeof value); }
  void u64(std::uint64_t value) { raw(&value, sizeof value); }
  void f32(float value) { raw(&value, sizeof value); }
  void raw(const void* data, std::size_t size) {
    bytes_.append(static_cast<const char*>(data), size);
  }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads numbers off the front of the bytes; once a read runs past the end, every later read
// fails too.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool u32(std::uint32_t& value) { return raw(&value, sizeof value); }
  bool u64(std::uint64_t& value) { return raw(&value, sizeof value); }
  bool f32(float& value) { return raw(&value, sizeof value); }
  bool take(std::size_t size, std::string_view& out) {
    if (!ok_ || bytes_.size() < size) return ok_ = false;
    out = bytes_.substr(0, size);
    bytes_.remove_prefix(size);
    return true;
  }
  bool at_end() const { return ok_ && bytes_.empty(); }
  std::size_t left() const { return bytes_.size(); }

 private:
  bool raw(void* data, std::size_t size) {
    std::string_view part;
    if (!take(size, part)) return false;
    std::memcpy(data, part.data(), size);
    return true;
  }

  std::string_view bytes_;
  bool ok_ = true;
};

std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

int font_index(const ImFontAtlas& atlas, const ImFont* font) {
  for (int i = 0; i < atlas.Fonts.Size; ++i) {
    if (atlas.Fonts[i] == font) return i;
  }
  return -1;
}

// How much of each end of a face is hashed.
constexpr std::size_t kFaceEnd = std::size_t{64} << 10;

// A face's size and the bytes at both its ends. The front of a TrueType file is its table
// directory, which holds a checksum of every table (and the head table's adjustment covers the
// whole file), so a face that changed anywhere changes there. Hashing every byte would read the
// whole of the embedded faces (6 MiB, mostly glyphs no window draws) at every start.
std::uint64_t face_fingerprint(std::span<const std::uint8_t> face) {
  QuickHash hash;
  hash.add_u64(face.size());
  if (face.size() <= 2 * kFaceEnd) {
    hash.add(face);
  } else {
    hash.add(face.first(kFaceEnd));
    hash.add(face.last(kFaceEnd));
  }
  return hash.digest();
}

// The faces' fingerprints, made once each although many sizes share them.
class FaceHashes {
 public:
  std::uint64_t of(const void* data, int size) {
    for (const Known& known : known_) {
      if (known.data == data && known.size == size) return known.hash;
    }
    const std::uint64_t hash = face_fingerprint(
        std::span(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)));
    known_.push_back({data, size, hash});
    return hash;
  }

 private:
  struct Known {
    const void* data;
    int size;
    std::uint64_t hash;
  };
  std::vector<Known> known_;
};

void add_config(QuickHash& hash, FaceHashes& faces, const ImFontAtlas& atlas,
                const ImFontConfig& config) {
  hash.add_u64(faces.of(config.FontData, config.FontDataSize));
  hash.add_u64(static_cast<std::uint64_t>(config.FontNo));
  hash.add_float(config.SizePixels);
  hash.add_u64(static_cast<std::uint64_t>(config.OversampleH));
  hash.add_u64(static_cast<std::uint64_t>(config.OversampleV));
  hash.add_u64(config.PixelSnapH ? 1 : 0);
  hash.add_u64(config.MergeMode ? 1 : 0);
  for (const float value : {config.GlyphExtraSpacing.x, config.GlyphExtraSpacing.y,
                            config.GlyphOffset.x, config.GlyphOffset.y, config.GlyphMinAdvanceX,
                            config.GlyphMaxAdvanceX, config.RasterizerMultiply}) {
    hash.add_float(value);
  }
  hash.add_u64(config.FontBuilderFlags);
  hash.add_u64(static_cast<std::uint64_t>(config.EllipsisChar));
  hash.add_u64(static_cast<std::uint64_t>(font_index(atlas, config.DstFont)));
  // No ranges stand for the toolkit's default ones, fixed by its version.
  for (const ImWchar* ranges = config.GlyphRanges; ranges != nullptr && ranges[0] != 0;
       ranges += 2) {
    hash.add_u64((std::uint64_t{ranges[0]} << 32) | ranges[1]);
  }
  hash.add_u64(config.GlyphRanges != nullptr ? 0 : 1);
}

void write_glyph(Writer& out, const ImFontGlyph& glyph) {
  out.u32(glyph.Codepoint);
  for (const float value : {glyph.X0, glyph.Y0, glyph.X1, glyph.Y1, glyph.U0, glyph.V0, glyph.U1,
                            glyph.V1, glyph.AdvanceX}) {
    out.f32(value);
  }
}

std::string encode_payload(const ImFontAtlas& atlas) {
  Writer out;
  out.u32(static_cast<std::uint32_t>(atlas.TexWidth));
  out.u32(static_cast<std::uint32_t>(atlas.TexHeight));
  out.u32(static_cast<std::uint32_t>(atlas.CustomRects.Size));
  for (const ImFontAtlasCustomRect& rect : atlas.CustomRects) {
    for (const unsigned value :
         {unsigned{rect.X}, unsigned{rect.Y}, unsigned{rect.Width}, unsigned{rect.Height}}) {
      out.u32(value);
    }
  }
  out.u32(static_cast<std::uint32_t>(atlas.Fonts.Size));
  for (const ImFont* font : atlas.Fonts) {
    out.f32(font->FontSize);
    out.f32(font->Ascent);
    out.f32(font->Descent);
    out.u32(static_cast<std::uint32_t>(font->ConfigDataCount));
    out.u32(font->FallbackChar);
    out.u32(static_cast<std::uint32_t>(font->Glyphs.Size));
    for (const ImFontGlyph& glyph : font->Glyphs) write_glyph(out, glyph);
  }
  out.raw(atlas.TexPixelsAlpha8,
          static_cast<std::size_t>(atlas.TexWidth) * static_cast<std::size_t>(atlas.TexHeight));
  return std::move(out.bytes());
}

bool read_glyph(Reader& in, StoredGlyph& glyph) {
  if (!in.u32(glyph.codepoint) || glyph.codepoint > IM_UNICODE_CODEPOINT_MAX) return false;
  for (float& value : glyph.numbers) {
    if (!in.f32(value)) return false;
  }
  return true;
}

bool read_font(Reader& in, StoredFont& font) {
  std::uint32_t glyph_count = 0;
  if (!in.f32(font.size) || !in.f32(font.ascent) || !in.f32(font.descent) ||
      !in.u32(font.config_count) || !in.u32(font.fallback) || !in.u32(glyph_count)) {
    return false;
  }
  // Each glyph takes 40 bytes; a count beyond what is left is damage, not a reason to allocate.
  if (glyph_count > in.left() / 40) return false;
  font.glyphs.resize(glyph_count);
  for (StoredGlyph& glyph : font.glyphs) {
    if (!read_glyph(in, glyph)) return false;
  }
  return true;
}

std::optional<StoredAtlas> read_payload(std::string_view payload) {
  Reader in(payload);
  StoredAtlas atlas;
  std::uint32_t rect_count = 0;
  if (!in.u32(atlas.width) || !in.u32(atlas.height) || atlas.width == 0 || atlas.height == 0 ||
      atlas.width > kLargestSide || atlas.height > kLargestSide || !in.u32(rect_count) ||
      rect_count > in.left() / 16) {
    return std::nullopt;
  }
  atlas.rects.resize(rect_count);
  for (StoredRect& rect : atlas.rects) {
    if (!in.u32(rect.x) || !in.u32(rect.y) || !in.u32(rect.width) || !in.u32(rect.height) ||
        std::uint64_t{rect.x} + rect.width > atlas.width ||
        std::uint64_t{rect.y} + rect.height > atlas.height) {
      return std::nullopt;
    }
  }
  std::uint32_t font_count = 0;
  if (!in.u32(font_count) || font_count > in.left() / 24) return std::nullopt;
  atlas.fonts.resize(font_count);
  for (StoredFont& font : atlas.fonts) {
    if (!read_font(in, font)) return std::nullopt;
  }
  const std::size_t pixel_count = std::size_t{atlas.width} * atlas.height;
  if (!in.take(pixel_count, atlas.pixels) || !in.at_end()) return std::nullopt;
  return atlas;
}

// The bytes' payload, when the header is this layout's, the key matches and the payload is
// whole and undamaged.
std::optional<std::string_view> checked_payload(std::string_view bytes, std::uint64_t key) {
  Reader in(bytes);
  std::string_view magic;
  std::uint64_t stored_key = 0;
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
  if (!in.take(kMagic.size(), magic) || magic != std::string_view(kMagic.data(), kMagic.size()) ||
      !in.u64(stored_key) || stored_key != key || !in.u64(size) || !in.u64(hash) ||
      size != in.left()) {
    return std::nullopt;
  }
  const std::string_view payload = bytes.substr(kHeaderSize);
  if (quick_hash(as_bytes(payload)) != hash) return std::nullopt;
  return payload;
}

// The atlas's fonts and rectangles are the ones the stored atlas was made with.
bool fits(ImFontAtlas& atlas, const StoredAtlas& stored) {
  if (stored.fonts.size() != static_cast<std::size_t>(atlas.Fonts.Size)) return false;
  for (const StoredFont& font : stored.fonts) {
    if (font.config_count == 0 ||
        font.config_count > static_cast<std::uint32_t>(atlas.ConfigData.Size)) {
      return false;
    }
  }
  // The toolkit's own rectangles (the white pixel, the mouse cursors, the thick lines) are
  // registered before any build.
  ImFontAtlasBuildInit(&atlas);
  if (stored.rects.size() != static_cast<std::size_t>(atlas.CustomRects.Size)) return false;
  for (int i = 0; i < atlas.CustomRects.Size; ++i) {
    const ImFontAtlasCustomRect& rect = atlas.CustomRects[i];
    if (stored.rects[i].width != rect.Width || stored.rects[i].height != rect.Height) {
      return false;
    }
  }
  return true;
}

ImFontConfig* first_config_of(ImFontAtlas& atlas, const ImFont* font) {
  for (ImFontConfig& config : atlas.ConfigData) {
    if (config.DstFont == font) return &config;
  }
  return nullptr;
}

void restore_font(ImFontAtlas& atlas, ImFont& font, const StoredFont& stored) {
  font.ClearOutputData();
  font.FontSize = stored.size;
  font.ConfigData = first_config_of(atlas, &font);
  font.ConfigDataCount = static_cast<short>(stored.config_count);
  font.ContainerAtlas = &atlas;
  font.Ascent = stored.ascent;
  font.Descent = stored.descent;
  // Looked up again when the tables are built; kept when the stored glyphs still have it.
  font.FallbackChar = static_cast<ImWchar>(stored.fallback);
  font.Glyphs.reserve(static_cast<int>(stored.glyphs.size()));
  for (const StoredGlyph& glyph : stored.glyphs) {
    const auto& n = glyph.numbers;
    // The stored advance already has the source's spacing and snapping applied.
    font.AddGlyph(nullptr, static_cast<ImWchar>(glyph.codepoint), n[0], n[1], n[2], n[3], n[4],
                  n[5], n[6], n[7], n[8]);
  }
}

}  // namespace

std::uint64_t atlas_inputs_key(const ImFontAtlas& atlas) {
  QuickHash hash;
  hash.add(std::string_view(kMagic.data(), kMagic.size()));
  hash.add(IMGUI_VERSION);
  hash.add_u64(static_cast<std::uint64_t>(atlas.Flags));
  hash.add_u64(static_cast<std::uint64_t>(atlas.TexDesiredWidth));
  hash.add_u64(static_cast<std::uint64_t>(atlas.TexGlyphPadding));
  hash.add_u64(static_cast<std::uint64_t>(atlas.Fonts.Size));
  FaceHashes faces;
  for (const ImFontConfig& config : atlas.ConfigData) add_config(hash, faces, atlas, config);
  return hash.digest();
}

std::string encode_atlas(const ImFontAtlas& atlas, std::uint64_t key) {
  const std::string payload = encode_payload(atlas);
  Writer out;
  out.raw(kMagic.data(), kMagic.size());
  out.u64(key);
  out.u64(payload.size());
  out.u64(quick_hash(as_bytes(payload)));
  out.raw(payload.data(), payload.size());
  return std::move(out.bytes());
}

bool restore_atlas(ImFontAtlas& atlas, std::string_view bytes, std::uint64_t key) {
  const std::optional<std::string_view> payload = checked_payload(bytes, key);
  if (!payload) return false;
  const std::optional<StoredAtlas> stored = read_payload(*payload);
  if (!stored || !fits(atlas, *stored)) return false;
  for (const ImFont* font : atlas.Fonts) {
    if (first_config_of(atlas, font) == nullptr) return false;
  }

  atlas.ClearTexData();
  atlas.TexID = nullptr;
  atlas.TexWidth = static_cast<int>(stored->width);
  atlas.TexHeight = static_cast<int>(stored->height);
  atlas.TexUvScale =
      ImVec2(1.0f / static_cast<float>(stored->width), 1.0f / static_cast<float>(stored->height));
  atlas.TexPixelsAlpha8 = static_cast<unsigned char*>(IM_ALLOC(stored->pixels.size()));
  std::memcpy(atlas.TexPixelsAlpha8, stored->pixels.data(), stored->pixels.size());
  for (int i = 0; i < atlas.CustomRects.Size; ++i) {
    atlas.CustomRects[i].X = static_cast<unsigned short>(stored->rects[i].x);
    atlas.CustomRects[i].Y = static_cast<unsigned short>(stored->rects[i].y);
  }
  for (int i = 0; i < atlas.Fonts.Size; ++i) {
    restore_font(atlas, *atlas.Fonts[i], stored->fonts[i]);
  }
  // Draws the toolkit's own rectangles again (the same pixels), finds the white pixel and the
  // lines, and builds each font's lookup tables.
  ImFontAtlasBuildFinish(&atlas);
  return true;
}

}  // namespace quarnel
