#pragma once

#include <functional>
#include <vector>

#include "app/app_view.h"
#include "app/picture_job.h"
#include "picture/rgba_image.h"

namespace quarnel {

// Makes a texture of a news picture on the window thread; 0 when it could not be made.
using TextureMaker = std::function<TextureRef(const RgbaImage&)>;

// The news pictures as the screens draw them, kept on the window side: the controller reports the
// pictures that arrived, decoded, and the window makes their textures here.
class NewsTextures {
 public:
  explicit NewsTextures(TextureMaker make_texture) : make_texture_(std::move(make_texture)) {}

  // Makes a texture of each picture that arrived, with its size. A picture that could not be
  // fetched or decoded, or whose texture could not be made, is recorded as a failure.
  void take(std::vector<PictureMessage> arrived);
  // Points the view's pictures and picture sizes here, for as long as this object lives.
  void show_in(AppView& view) const;

 private:
  TextureMaker make_texture_;
  PictureMap textures_;
  PictureSizes sizes_;
};

}  // namespace quarnel
