/*
 * Compares the resources built into the program with their source files and checks that they have
 * the format their users expect. Pictures and the window icon are matched byte for byte with the
 * art folder and decoded to pixels, while fonts are checked by size and by their first bytes. The
 * Windows icon file is read from disk and walked entry by entry, with each image's place worked
 * out from the lengths before it.
 */
#include "resources/embedded.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_file(const std::string& path) {
  // A file that cannot be opened gives an empty result and no error, so the comparison or size
  // check that follows is what fails.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes as_bytes(std::span<const std::uint8_t> span) { return Bytes(span.begin(), span.end()); }

const std::string kArt = std::string(QUARNEL_RESOURCES_DIR) + "/art/";

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Asks for four channels whatever the file holds, so every fourth byte is alpha even for a JPEG.
// If decoding fails, rgba stays empty, and callers can test for that.
Decoded decode(std::span<const std::uint8_t> encoded) {
  Decoded out;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()),
                                          &out.width, &out.height, &channels, 4);
  if (pixels == nullptr) return out;
  // The width is widened first, so the whole product is computed as size_t. The pixels are copied
  // because the decoder's buffer is freed right after.
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(out.width) * out.height * 4);
  stbi_image_free(pixels);
  return out;
}

bool is_png(const Bytes& b) {
  // The size check comes first, so short input is refused before any byte is read.
  return b.size() > 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
}
bool is_jpeg(const Bytes& b) { return b.size() > 3 && b[0] == 0xff && b[1] == 0xd8; }

struct PictureCase {
  const char* name;
  const char* file;
  int width;
  int height;
  bool transparent;  // a PNG with see-through parts around its shapes
};

const PictureCase kPictures[] = {
    {"hero", "hero.jpg", 1280, 800, false},
    {"logo", "logo.png", 560, 365, true},
    {"c_tl", "c_tl.png", 108, 108, true},
    {"c_tr", "c_tr.png", 108, 108, true},
    {"c_bl", "c_bl.png", 108, 108, true},
    {"c_br", "c_br.png", 108, 108, true},
    {"crest", "crest.png", 264, 94, true},
    {"btn", "btn.png", 160, 120, true},
    {"news_update", "news_update.jpg", 560, 140, false},
    {"news_news", "news_news.jpg", 560, 140, false},
    {"news_event", "news_event.jpg", 560, 140, false},
    {"news_notice", "news_notice.jpg", 560, 140, false},
};

TEST(EmbeddedPictures, EachIsItsFileAndDecodesToItsSize) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.name);
    const Bytes embedded = as_bytes(quarnel::resources::picture(c.name));
    EXPECT_EQ(embedded, read_file(kArt + c.file));
    EXPECT_TRUE(c.transparent ? is_png(embedded) : is_jpeg(embedded));
    const Decoded image = decode(quarnel::resources::picture(c.name));
    // An ASSERT ends the whole test, so pictures later in the table go unchecked after a failed
    // decode.
    ASSERT_FALSE(image.rgba.empty());
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    int clear = 0;
    int solid = 0;
    // Starts at 3 and steps by 4 to visit only the alpha bytes. Each comparison adds 0 or 1 to its
    // count.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
      clear += image.rgba[i] == 0;
      solid += image.rgba[i] == 255;
    }
    // A transparent picture needs both kinds of pixel: no clear ones would mean a lost alpha
    // channel, and no solid ones an invisible picture.
    if (c.transparent) {
      EXPECT_GT(clear, 0);
      EXPECT_GT(solid, 0);
    }
  }
}

TEST(EmbeddedPictures, UnknownNameIsEmpty) {
  EXPECT_TRUE(quarnel::resources::picture("").empty());
  EXPECT_TRUE(quarnel::resources::picture("title_icon").empty());
  // Names match whole and without the file ending, so "hero.jpg" fails where "hero" works, and
  // "news" is not taken as the start of "news_update".
  EXPECT_TRUE(quarnel::resources::picture("hero.jpg").empty());
  EXPECT_TRUE(quarnel::resources::picture("news").empty());
}

TEST(EmbeddedIcon, IsRaw128SquareRgbaAndFullyOpaque) {
  const auto icon = quarnel::resources::window_icon_rgba();
  // 128 * 128 pixels of 4 bytes are 65536. Raw pixels carry no header, so this size is the only
  // sign of the dimensions.
  ASSERT_EQ(icon.size(), 65536u);
  EXPECT_EQ(as_bytes(icon), read_file(kArt + "window_icon.rgba"));
  for (std::size_t i = 3; i < icon.size(); i += 4) ASSERT_EQ(icon[i], 255) << "pixel " << i / 4;
  // The review copy shows the same pixels.
  const Bytes png = read_file(kArt + "window_icon.png");
  const Decoded review = decode(png);
  ASSERT_EQ(review.width, 128);
  ASSERT_EQ(review.height, 128);
  EXPECT_EQ(review.rgba, as_bytes(icon));
}

TEST(EmbeddedFonts, AreTrueTypeFiles) {
  const Bytes single = {0x00, 0x01, 0x00, 0x00};
  const Bytes collection = {'t', 't', 'c', 'f'};
  const struct {
    const char* name;
    std::span<const std::uint8_t> bytes;
    // A reference, so the two byte lists above must outlive the table.
    const Bytes& head;
  } fonts[] = {{"alegreya", quarnel::resources::alegreya_font(), single},
               {"cinzel", quarnel::resources::cinzel_font(), single},
               {"fallback", quarnel::resources::fallback_font(), single},
               {"symbols", quarnel::resources::symbol_font(), single},
               {"cjk", quarnel::resources::cjk_font(), collection}};
  for (const auto& font : fonts) {
    SCOPED_TRACE(font.name);
    // Stops here on a short font, which also keeps the four-byte read below inside the data.
    ASSERT_GT(font.bytes.size(), 10000u);
    EXPECT_EQ(Bytes(font.bytes.begin(), font.bytes.begin() + 4), font.head);
  }
  // Guards against both names handing out the same font, which the header check alone would not
  // notice.
  EXPECT_NE(as_bytes(quarnel::resources::alegreya_font()),
            as_bytes(quarnel::resources::cinzel_font()));
}

// The Windows icon file: ICONDIR, nine ICONDIRENTRYs, then the images.
std::uint32_t le16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
// The low half comes first: 28 00 00 00 gives 0x0028 | 0 << 16 = 40. le16 returns an unsigned
// value, so shifting the upper half cannot overflow a signed int.
std::uint32_t le32(const Bytes& b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

TEST(WindowsIconFile, ListsNineSizesWithPngAt64And256) {
  const Bytes ico = read_file(kArt + "quarnel.ico");
  // 6 + 9 * 16 = 150 bytes must be there before the header and the entries are read.
  ASSERT_GE(ico.size(), 6u + 9 * 16);
  EXPECT_EQ(le16(ico, 0), 0u);
  EXPECT_EQ(le16(ico, 2), 1u);
  ASSERT_EQ(le16(ico, 4), 9u);
  const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
  // The images are expected back to back in the order of the entries. The first starts at 150, and
  // each length moves the next start on.
  std::size_t expected_offset = 6 + 9 * 16;
  for (int i = 0; i < 9; ++i) {
    const int size = sizes[i];
    SCOPED_TRACE(size);
    const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
    // Width and height have one byte each, so 256 does not fit and is written as 0.
    EXPECT_EQ(ico[entry], size == 256 ? 0 : size);
    EXPECT_EQ(ico[entry + 1], size == 256 ? 0 : size);
    EXPECT_EQ(le16(ico, entry + 4), 1u);
    EXPECT_EQ(le16(ico, entry + 6), 32u);
    const std::uint32_t length = le32(ico, entry + 8);
    const std::uint32_t offset = le32(ico, entry + 12);
    ASSERT_EQ(offset, expected_offset);
    // Adds as size_t so that a huge length cannot wrap round, and stops before the slice below
    // would run past the file.
    ASSERT_LE(static_cast<std::size_t>(offset) + length, ico.size());
    expected_offset += length;
    const Bytes body(ico.begin() + offset, ico.begin() + offset + length);
    if (size == 64 || size == 256) {
      ASSERT_TRUE(is_png(body));
      const Decoded image = decode(body);
      EXPECT_EQ(image.width, size);
      EXPECT_EQ(image.height, size);
    } else {
      // BITMAPINFOHEADER of a 32-bit DIB whose height counts the AND mask too.
      ASSERT_EQ(le32(body, 0), 40u);
      EXPECT_EQ(le32(body, 4), static_cast<std::uint32_t>(size));
      EXPECT_EQ(le32(body, 8), static_cast<std::uint32_t>(size * 2));
      EXPECT_EQ(le16(body, 14), 32u);
      // The mask has one bit per pixel, and its rows are padded to 32 bits: 20 pixels take 4 bytes
      // and 40 take 8.
      const std::size_t mask_stride = static_cast<std::size_t>((size + 31) / 32) * 4;
      // For size 16 this is 40 + 1024 + 4 * 16 = 1128 bytes: header, colour pixels and mask.
      EXPECT_EQ(body.size(), 40 + static_cast<std::size_t>(size) * size * 4 + mask_stride * size);
    }
  }
  // The last image ends where the file ends, so no stray bytes follow.
  EXPECT_EQ(expected_offset, ico.size());
}

}  // namespace
