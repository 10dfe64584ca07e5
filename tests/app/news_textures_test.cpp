/*
 * Checks how NewsTextures gathers pictures over several take() calls and then hands the view a
 * texture and a size for those that worked, and an empty entry for those that failed.
 */
#include "app/news_textures.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(NewsTextures, APictureBecomesATextureWithItsSizeAndAnythingElseAFailure) {
  std::vector<RgbaImage> made;
  TextureRef next = 7;
  // next is captured by reference, so setting it to 0 later makes this same callback report a
  // failure.
  NewsTextures news([&](const RgbaImage& image) {
    made.push_back(image);
    return next;
  });
  const RgbaImage wide{3, 2, std::vector<std::uint8_t>(24, 9)};
  const RgbaImage refused{1, 1, {1, 2, 3, 4}};
  news.take({{"a", wide}, {"b", std::nullopt}});
  next = 0;  // the toolkit could not make this one
  news.take({{"c", refused}});

  AppView view;
  news.show_in(view);
  EXPECT_EQ(made, (std::vector<RgbaImage>{wide, refused}));
  ASSERT_NE(view.pictures, nullptr);
  EXPECT_EQ(*view.pictures,
            (PictureMap{{"a", TextureRef(7)}, {"b", std::nullopt}, {"c", std::nullopt}}));
  ASSERT_NE(view.picture_sizes, nullptr);
  ASSERT_EQ(view.picture_sizes->size(), 1u);
  EXPECT_EQ(view.picture_sizes->at("a").width, 3.0f);
  EXPECT_EQ(view.picture_sizes->at("a").height, 2.0f);
}

}  // namespace
}  // namespace quarnel
