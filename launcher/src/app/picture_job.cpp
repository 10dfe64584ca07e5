#include "app/picture_job.h"

#include "feed/news_picture.h"

namespace quarnel {
namespace {

std::optional<RgbaImage> fetch_picture(const std::string& address, Transport& transport) {
  auto picture = fetch_news_picture(address, transport);
  if (!picture) return std::nullopt;
  return std::move(picture).value();
}

}  // namespace

void run_picture_job(const std::vector<std::string>& addresses, Transport& transport,
                     Channel<PictureMessage>& sender) {
  for (const std::string& address : addresses) {
    sender.send({address, fetch_picture(address, transport)});
  }
}

Job start_picture_job(std::vector<std::string> addresses, std::shared_ptr<Transport> transport,
                      std::shared_ptr<Channel<PictureMessage>> sender, const JobStarter& start) {
  // The job gets its own copy: a starter that fails has not run it, and the list is still here.
  return start_job_or(
      start,
      [addresses, transport, sender](std::stop_token) {
        run_picture_job(addresses, *transport, *sender);
      },
      [&](const std::string&) {
        for (std::string& address : addresses) sender->send({std::move(address), std::nullopt});
      });
}

}  // namespace quarnel
