/*
 * Checks the decoding of PNG and JPEG bytes and the path from a look's assets to named textures.
 * Test pictures are generated, encoded in memory and decoded again, so no picture files are
 * needed. FakeGpu supplies the upload and release callbacks of a TextureStore and logs both, which
 * lets the tests count textures without a graphics context. It has to outlive the store, because
 * the store's end still calls the release callback.
 */
#include "window/textures.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <map>
#include <string>

#include "picture/picture_decode.h"

namespace quarnel {
namespace {

// Write callback for stb_image_write, with the target vector as context. The encoder may deliver a
// picture in several pieces, so each call adds to the end.
void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

RgbaImage gradient(int width, int height) {
  RgbaImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Steps of 4 fit a byte up to 64 pixels (63 * 4 = 252). In larger pictures the values wrap
      // around, which does no harm where only the size is checked.
      image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(x * 4),
                                               static_cast<std::uint8_t>(y * 4), 77, 200});
    }
  }
  return image;
}

std::vector<std::uint8_t> png_of(const RgbaImage& image) {
  std::vector<std::uint8_t> bytes;
  // The last argument is the length of a row in bytes, four for each pixel.
  stbi_write_png_to_func(append, &bytes, static_cast<int>(image.width),
                         static_cast<int>(image.height), 4, image.pixels.data(),
                         static_cast<int>(image.width) * 4);
  return bytes;
}

std::vector<std::uint8_t> jpeg_of(const RgbaImage& image) {
  std::vector<std::uint8_t> bytes;
  stbi_write_jpg_to_func(append, &bytes, static_cast<int>(image.width),
                         static_cast<int>(image.height), 4, image.pixels.data(), 90);
  return bytes;
}

TEST(DecodePicture, RecognisesPngAndJpegFromTheirContent) {
  const RgbaImage image = gradient(40, 30);
  // PNG is lossless, so the decoded picture must equal the source in every byte, alpha 200
  // included. JPEG is lossy, so below only its size and its opaque alpha are checked.
  EXPECT_EQ(decode_picture(png_of(image)), image);
  const std::optional<RgbaImage> jpeg = decode_picture(jpeg_of(image));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->width, 40u);
  EXPECT_EQ(jpeg->height, 30u);
  EXPECT_EQ(jpeg->pixels.size(), 40u * 30u * 4u);
  EXPECT_EQ(jpeg->pixels[3], 255);  // JPEG has no alpha
}

TEST(DecodePicture, RefusesOtherFormatsAndBrokenPictures) {
  const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3b};
  EXPECT_FALSE(decode_picture(gif));
  EXPECT_FALSE(decode_picture(std::span<const std::uint8_t>{}));
  std::vector<std::uint8_t> cut = png_of(gradient(40, 30));
  // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep a readable size but
  // lose the pixel data. A decoder that trusted the header alone would accept this.
  cut.resize(40);
  EXPECT_FALSE(decode_picture(cut));
  // A bitmap that the decoder would read if asked is still not a picture the window takes.
  std::vector<std::uint8_t> bmp = {'B', 'M'};
  bmp.resize(80, 0);
  EXPECT_FALSE(decode_picture(bmp));
}

// Records uploads and releases instead of a graphics context.
struct FakeGpu {
  std::vector<RgbaImage> uploaded;
  std::vector<std::uintptr_t> released;

  TextureStore store() {
    return TextureStore(
        [this](const RgbaImage& image) {
          uploaded.push_back(image);
          // The id is the number of uploads so far: the first texture gets 1, so no id is null,
          // and the picture behind id n is uploaded[n - 1].
          return Texture{reinterpret_cast<ImTextureID>(uploaded.size()),
                         static_cast<float>(image.width), static_cast<float>(image.height)};
        },
        [this](const Texture& texture) {
          released.push_back(reinterpret_cast<std::uintptr_t>(texture.id));
        });
  }
};

TEST(BuiltInTextures, MakesEveryNameWithItsSizeAndFallsBackToTransparent) {
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> pictures = {
      {"hero", png_of(gradient(64, 40))},
      {"btn", png_of(gradient(160, 120))},
      {"crest", jpeg_of(gradient(66, 23))},
      {"logo", {1, 2, 3}},
  };
  LookAssets assets;
  // The span points into the vectors held by the map, so the map must stay unchanged while the
  // assets are read. An unknown name gives an empty span, which counts as a missing picture.
  assets.picture = [&](std::string_view name) -> std::span<const std::uint8_t> {
    auto found = pictures.find(name);
    return found == pictures.end() ? std::span<const std::uint8_t>{} : found->second;
  };
  std::vector<std::uint8_t> icon(128 * 128 * 4, 255);
  assets.window_icon_rgba = icon;

  FakeGpu gpu;
  {
    TextureStore store = gpu.store();
    const TextureSet set = make_textures(store, decode_pictures(assets));
    EXPECT_EQ(set.title_icon.width, 52);
    EXPECT_EQ(set.hero.width, 64);
    EXPECT_EQ(set.btn.width, 160);
    EXPECT_EQ(set.btn.height, 120);
    EXPECT_EQ(set.crest.width, 66);
    EXPECT_EQ(set.crest.height, 23);
    // Broken bytes and a missing picture end the same way, with the 16 pixel wide transparent
    // picture in place of the real one.
    EXPECT_EQ(set.logo.width, 16);  // not decodable
    EXPECT_EQ(set.c_br.width, 16);  // missing
    EXPECT_EQ(
        gpu.uploaded[static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(set.logo.id) - 1)],
        transparent_picture());
    const char* tags[] = {"update", "news", "event", "notice"};
    for (std::size_t i = 0; i < set.banners.size(); ++i) EXPECT_EQ(set.banners[i].tag, tags[i]);
    for (const char* name : {"title_icon", "hero", "logo", "c_tl", "c_tr", "c_bl", "c_br", "crest",
                             "btn", "news_update", "news_news", "news_event", "news_notice"}) {
      EXPECT_NE(store.find(name).id, nullptr) << name;
    }
    EXPECT_EQ(store.find("news:https://x").id, nullptr);
    // One upload for each of the thirteen names above. Only the title icon, hero, btn and crest
    // have real pictures; the other nine are transparent.
    EXPECT_EQ(gpu.uploaded.size(), 13u);

    // A name made again replaces its texture and lets the old one go.
    const Texture again = store.make_texture("hero", gradient(8, 8));
    EXPECT_EQ(store.find("hero").id, again.id);
    EXPECT_EQ(gpu.released,
              std::vector<std::uintptr_t>{reinterpret_cast<std::uintptr_t>(set.hero.id)});
  }
  // The thirteen first textures and the remade hero make 14. The old hero was released earlier and
  // must not be released a second time here.
  EXPECT_EQ(gpu.released.size(), 14u);  // everything is let go with the store
}

}  // namespace
}  // namespace quarnel
