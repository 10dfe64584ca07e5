#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "picture/rgba_image.h"
#include "window/look_assets.h"
#include "window/texture.h"

namespace quarnel {

// Owns the textures of one window by name. Uploading and releasing are passed in, so that the
// textures can be made without a graphics context in tests.
class TextureStore {
 public:
  using Upload = std::function<Texture(const RgbaImage&)>;
  using Release = std::function<void(const Texture&)>;

  TextureStore(Upload upload, Release release);
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // Uploads the picture under the name. A name made again replaces the earlier texture.
  Texture make_texture(std::string_view name, const RgbaImage& image);
  // The texture of a name; an empty texture when there is none.
  Texture find(std::string_view name) const;

 private:
  Upload upload_;
  Release release_;
  std::map<std::string, Texture, std::less<>> textures_;
};

// A news banner and the tag word that selects it.
struct Banner {
  std::string_view tag;
  Texture texture;
};

// The built-in textures the screens draw.
struct TextureSet {
  Texture title_icon;
  Texture hero;
  Texture logo;
  Texture c_tl;
  Texture c_tr;
  Texture c_bl;
  Texture c_br;
  Texture crest;
  Texture btn;
  std::array<Banner, 4> banners;  // update, news, event, notice
};

inline constexpr int kTitleIconSize = 52;

// The title icon: the window icon resampled to 52 x 52 (Lanczos-3); empty when the icon is not
// a whole 128 x 128 RGBA picture.
RgbaImage title_icon_pixels(std::span<const std::uint8_t> window_icon_rgba);

// The built-in pictures by texture name, decoded (and the title icon resampled): the part of
// making the textures that needs no graphics context. A picture that does not decode is a
// transparent 16 x 16 one.
using DecodedPictures = std::map<std::string, RgbaImage, std::less<>>;
DecodedPictures decode_pictures(const LookAssets& assets);

// Uploads every built-in texture under its name.
TextureSet make_textures(TextureStore& store, const DecodedPictures& pictures);

}  // namespace quarnel
