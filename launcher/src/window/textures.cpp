/*
 * Prepares the built-in pictures and keeps the textures uploaded from them. decode_pictures works
 * on pixels alone and yields a map by name; make_textures then uploads that map through a
 * TextureStore, which holds each texture until its name is made again or the store is destroyed.
 * The set it returns holds copies of the handles, so it must not be used after the store is gone.
 * Names must match in both functions, since a missing one becomes a transparent picture without an
 * error.
 */
#include "window/textures.h"

#include <array>
#include <optional>
#include <utility>

#include "picture/picture_decode.h"
#include "window/lanczos.h"

namespace quarnel {
namespace {

constexpr int kWindowIconSize = 128;

}  // namespace

TextureStore::TextureStore(Upload upload, Release release)
    : upload_(std::move(upload)), release_(std::move(release)) {}

// Calls the release callback, so whatever that needs must still be alive here.
TextureStore::~TextureStore() {
  for (const auto& [name, texture] : textures_) release_(texture);
}

Texture TextureStore::make_texture(std::string_view name, const RgbaImage& image) {
  // Uploaded before the earlier texture is released: if the upload throws, the name keeps its old
  // one.
  const Texture texture = upload_(image);
  auto found = textures_.find(name);
  if (found != textures_.end()) {
    release_(found->second);
    found->second = texture;
  } else {
    textures_.emplace(std::string(name), texture);
  }
  return texture;
}

Texture TextureStore::find(std::string_view name) const {
  auto found = textures_.find(name);
  return found == textures_.end() ? Texture{} : found->second;
}

RgbaImage title_icon_pixels(std::span<const std::uint8_t> window_icon_rgba) {
  // 128 x 128 x 4 = 65536 bytes; the size check also keeps the copy below consistent with the
  // stated dimensions.
  constexpr std::size_t kBytes = kWindowIconSize * kWindowIconSize * 4;
  if (window_icon_rgba.size() != kBytes) return {};
  const RgbaImage icon{kWindowIconSize, kWindowIconSize,
                       std::vector<std::uint8_t>(window_icon_rgba.begin(), window_icon_rgba.end())};
  return resample_lanczos3(icon, kTitleIconSize, kTitleIconSize);
}

DecodedPictures decode_pictures(const LookAssets& assets) {
  constexpr std::array<std::string_view, 12> kPictureNames = {
      "hero",  "logo", "c_tl",        "c_tr",      "c_bl",       "c_br",
      "crest", "btn",  "news_update", "news_news", "news_event", "news_notice"};
  DecodedPictures decoded;
  RgbaImage icon = title_icon_pixels(assets.window_icon_rgba);
  // A rejected icon comes back with width 0, which selects the transparent picture.
  decoded.emplace("title_icon", icon.width > 0 ? std::move(icon) : transparent_picture());
  for (std::string_view name : kPictureNames) {
    const std::span<const std::uint8_t> bytes =
        assets.picture ? assets.picture(name) : std::span<const std::uint8_t>{};
    std::optional<RgbaImage> image = decode_picture(bytes);
    decoded.emplace(std::string(name), image ? std::move(*image) : transparent_picture());
  }
  return decoded;
}

TextureSet make_textures(TextureStore& store, const DecodedPictures& pictures) {
  const auto picture = [&](std::string_view name) {
    const auto found = pictures.find(name);
    return store.make_texture(name,
                              found != pictures.end() ? found->second : transparent_picture());
  };
  TextureSet set;
  set.title_icon = picture("title_icon");
  set.hero = picture("hero");
  set.logo = picture("logo");
  set.c_tl = picture("c_tl");
  set.c_tr = picture("c_tr");
  set.c_bl = picture("c_bl");
  set.c_br = picture("c_br");
  set.crest = picture("crest");
  set.btn = picture("btn");
  set.banners = {{{"update", picture("news_update")},
                  {"news", picture("news_news")},
                  {"event", picture("news_event")},
                  {"notice", picture("news_notice")}}};
  return set;
}

}  // namespace quarnel
