/*
 * Downloads one picture and decodes it to pixels, sorting each way it can go wrong into a
 * PictureFailure kind.
 */
#include "feed/news_picture.h"

#include "picture/picture_decode.h"

namespace quarnel {

Result<RgbaImage, PictureFailure> fetch_news_picture(const std::string& address,
                                                     Transport& transport) {
  auto body = transport.fetch_limited(address, kPictureFetchSeconds, kMaxPictureBytes);
  if (!body) {
    // Read before the error is moved into the failure, so the kind never depends on a moved-from
    // object.
    const bool too_large = body.error().too_large;
    return fail(
        PictureFailure{too_large ? PictureFailure::Kind::too_large : PictureFailure::Kind::transfer,
                       std::move(body).error()});
  }
  // The transport stops at the limit; a body over it is refused here all the same.
  if (body->size() > kMaxPictureBytes)
    return fail(PictureFailure{PictureFailure::Kind::too_large, {}});
  // Checking the format first keeps the two last kinds apart: bytes of an unknown format are
  // not_a_picture, while a recognised format that fails to decode is undecodable.
  if (!picture_format(*body)) return fail(PictureFailure{PictureFailure::Kind::not_a_picture, {}});
  auto image = decode_picture(*body);
  if (!image) return fail(PictureFailure{PictureFailure::Kind::undecodable, {}});
  return std::move(*image);
}

}  // namespace quarnel
