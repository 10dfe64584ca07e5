#pragma once

#include <cstdint>
#include <string>

#include "common/result.h"
#include "net/transport.h"
#include "picture/rgba_image.h"

namespace quarnel {

// The limits of one news picture: the window waits no longer and keeps no more.
inline constexpr std::uint32_t kPictureFetchSeconds = 10;
inline constexpr std::uint64_t kMaxPictureBytes = 409600;

// Why a news picture shows as its entry's banner instead.
struct PictureFailure {
  enum class Kind : std::uint8_t {
    transfer,       // not fetched: `transfer` says why
    too_large,      // more than kMaxPictureBytes
    not_a_picture,  // neither PNG nor JPEG
    undecodable,    // PNG or JPEG, but damaged or over the decoder's pixel limit
  };
  Kind kind = Kind::transfer;
  TransferError transfer;
};

// Fetches a news picture and decodes it, as the window does for every picture of its entries.
Result<RgbaImage, PictureFailure> fetch_news_picture(const std::string& address,
                                                     Transport& transport);

}  // namespace quarnel
