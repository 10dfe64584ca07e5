/*
 * Turns arrived pictures into textures keyed by address and lends both maps to the view by
 * pointer, without copying them.
 */
#include "app/news_textures.h"

namespace quarnel {

void NewsTextures::take(std::vector<PictureMessage> arrived) {
  for (PictureMessage& picture : arrived) {
    std::optional<TextureRef> texture;
    if (picture.image) {
      const TextureRef made = make_texture_(*picture.image);
      if (made != 0) {
        texture = made;
        sizes_.insert_or_assign(picture.address,
                                PictureSize{static_cast<float>(picture.image->width),
                                            static_cast<float>(picture.image->height)});
      }
    }
    // An empty texture records the failure. The address is moved only here, since the size entry
    // above still needs it.
    textures_.insert_or_assign(std::move(picture.address), texture);
  }
}

void NewsTextures::show_in(AppView& view) const {
  view.pictures = &textures_;
  view.picture_sizes = &sizes_;
}

}  // namespace quarnel
