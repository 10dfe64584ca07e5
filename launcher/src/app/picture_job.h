#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/channel.h"
#include "common/job.h"
#include "feed/news_picture.h"
#include "net/transport.h"
#include "picture/rgba_image.h"

namespace quarnel {

// One picture of a news entry: its address and its pixels, or nothing when it could not be
// fetched or decoded.
struct PictureMessage {
  std::string address;
  std::optional<RgbaImage> image;
};

// Fetches and decodes each address in order and sends one message for each.
void run_picture_job(const std::vector<std::string>& addresses, Transport& transport,
                     Channel<PictureMessage>& sender);

// Runs the picture job as a job of its own. Without a thread every address is answered with
// nothing at once, so the entries fall back to their banners, and the Job has no thread.
Job start_picture_job(std::vector<std::string> addresses, std::shared_ptr<Transport> transport,
                      std::shared_ptr<Channel<PictureMessage>> sender, const JobStarter& start);

}  // namespace quarnel
