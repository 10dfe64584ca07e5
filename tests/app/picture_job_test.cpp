/*
 * Tests the way of a news picture from its address to RGBA pixels, first the decoder alone and
 * then the job that fetches and decodes a list of addresses. The samples are encoded in memory
 * with the stb writer, so no picture files are needed. The job reads from a fake transport and
 * answers on a channel, one message per address, and the tests drain that channel after the job
 * has run. A failure of any kind tested here arrives as a message without an image, so the
 * receiver can count on an answer for each address.
 */
#include "app/picture_job.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "fakes/fake_transport.h"
#include "fakes/no_thread.h"
#include "picture/picture_decode.h"

namespace quarnel {
namespace {

// The stb writers may hand over their output in several pieces, so each call appends; context must
// point to the std::string that collects them.
void append_bytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

// A 3 x 2 picture whose pixels all differ, half transparent in its second row.
RgbaImage sample_image() {
  RgbaImage image{3, 2, {}};
  // i counts pixels: 0 to 2 form the top row and 3 to 5 the second. Red climbs from 0 to 200 and
  // green falls from 200 to 50, so no value wraps round in its byte.
  for (std::uint8_t i = 0; i < 6; ++i) {
    const auto row_alpha = static_cast<std::uint8_t>(i < 3 ? 255 : 128);
    image.pixels.insert(image.pixels.end(),
                        {static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(200 - 30 * i),
                         77, row_alpha});
  }
  return image;
}

// The last argument of the writer is the length of a row in bytes, here width * 4 because the rows
// are packed without gaps.
std::string png_of(const RgbaImage& image) {
  std::string bytes;
  stbi_write_png_to_func(append_bytes, &bytes, static_cast<int>(image.width),
                         static_cast<int>(image.height), 4, image.pixels.data(),
                         static_cast<int>(image.width * 4));
  return bytes;
}

// One flat grey of 90 survives the lossy JPEG coding almost unchanged, which lets a test compare a
// pixel with a small tolerance.
std::string jpeg_of(int width, int height) {
  const std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3), 90);
  std::string bytes;
  stbi_write_jpg_to_func(append_bytes, &bytes, width, height, 3, rgb.data(), 90);
  return bytes;
}

// A 1 x 1 GIF: a format the decoder library reads, but news pictures may not use.
const std::string kGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00\x21\xf9\x04\x01\x00\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
    43);

TEST(DecodePicture, GivesTheRgbaPixelsOfAPngRowsTopToBottom) {
  const RgbaImage image = sample_image();
  EXPECT_EQ(decode_picture(png_of(image)), image);
}

TEST(DecodePicture, GivesFourBytesAPixelForAJpeg) {
  const auto image = decode_picture(jpeg_of(17, 9));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 17u);
  EXPECT_EQ(image->height, 9u);
  ASSERT_EQ(image->pixels.size(), 17u * 9u * 4u);
  EXPECT_EQ(image->pixels[3], 255) << "opaque";
  EXPECT_NEAR(image->pixels[0], 90, 3);
}

TEST(DecodePicture, RefusesEveryOtherFormatEvenWhenTheLibraryCouldReadIt) {
  // Reading the GIF with the library directly comes first: it proves that the refusal below is the
  // decoder's own rule and not a broken sample.
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(kGif.data()),
                            static_cast<int>(kGif.size()), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << "the sample must be a GIF the library reads";
  stbi_image_free(pixels);

  EXPECT_FALSE(picture_format(kGif));
  EXPECT_FALSE(decode_picture(kGif));
  const std::string png = png_of(sample_image());
  // The cases are an empty input, the start of a BMP, half a PNG, and 7 bytes of the 8-byte PNG
  // signature. The BMP string needs its explicit length of 4 because it ends in a zero byte.
  for (const std::string& bytes : {std::string(), std::string("BM\x36\x00", 4),
                                   png.substr(0, png.size() / 2), png.substr(0, 7)}) {
    EXPECT_FALSE(decode_picture(bytes)) << bytes.size() << " bytes";
  }
}

TEST(DecodePicture, RefusesAPictureOfMorePixelsThanTheLimitEvenWhenItsFileIsSmall) {
  // One pixel row more than 4096 x 4096 of grey: 64 MiB of RGBA from a file of a few kilobytes.
  const int width = 4096, height = 4097;
  const std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * height, 0);
  std::string png;
  stbi_write_png_to_func(append_bytes, &png, width, height, 1, grey.data(), width);
  // The file must be within the byte limit, otherwise the refusal could come from its size and
  // would say nothing about the pixel limit.
  ASSERT_LE(png.size(), kMaxPictureBytes);
  EXPECT_FALSE(decode_picture(png));

  png.clear();
  // With one row less the picture has 4096 * 4096 = 16,777,216 pixels, exactly the limit, and is
  // still accepted. The grey buffer is reused and its last row is simply not read.
  stbi_write_png_to_func(append_bytes, &png, width, height - 1, 1, grey.data(), width);
  const auto at_the_limit = decode_picture(png);
  ASSERT_TRUE(at_the_limit);
  EXPECT_EQ(at_the_limit->pixels.size(), kMaxPicturePixels * 4);
}

// Records the limits of every limited fetch.
class LimitRecordingTransport : public FakeTransport {
 public:
  std::vector<std::pair<std::uint32_t, std::uint64_t>> limits;

 protected:
  Result<std::string, TransferError> do_fetch_limited(const std::string& url, std::uint32_t seconds,
                                                      std::uint64_t bytes,
                                                      std::stop_token stop) override {
    // Noted before the base class answers, so a fetch that fails is recorded too.
    limits.emplace_back(seconds, bytes);
    return FakeTransport::do_fetch_limited(url, seconds, bytes, stop);
  }
};

// Empties the channel without waiting, so it must be called once the work has run, or it returns
// only what has been sent so far.
std::vector<PictureMessage> received(Channel<PictureMessage>& channel) {
  std::vector<PictureMessage> messages;
  while (auto message = channel.try_receive()) messages.push_back(std::move(*message));
  return messages;
}

// A PNG followed by padding, which decoders skip, to `size` bytes.
std::string padded_png(std::size_t size) {
  std::string png = png_of(sample_image());
  // size must not be below the length of the PNG itself, because resize would then cut the picture
  // instead of padding it.
  png.resize(size, '\0');
  return png;
}

TEST(PictureJob, SendsOneMessagePerAddressInOrderAndOnlyPngOrJpegWithinTheLimit) {
  LimitRecordingTransport transport;
  transport.serve("https://cdn.example.org/a.png", png_of(sample_image()));
  transport.serve("https://cdn.example.org/limit.png", padded_png(kMaxPictureBytes));
  transport.serve("https://cdn.example.org/big.png", padded_png(500000));
  transport.serve("https://cdn.example.org/c.gif", kGif);
  transport.fail_with("https://cdn.example.org/down.png", {"curl 28: timed out", std::nullopt});
  const std::vector<std::string> addresses = {
      "https://cdn.example.org/a.png", "https://cdn.example.org/limit.png",
      "https://cdn.example.org/big.png", "https://cdn.example.org/c.gif",
      "https://cdn.example.org/down.png"};

  Channel<PictureMessage> channel;
  run_picture_job(addresses, transport, channel);

  const auto messages = received(channel);
  ASSERT_EQ(messages.size(), addresses.size());
  // The message order must match the address order, since the checks below pick their message by
  // index.
  for (std::size_t i = 0; i < addresses.size(); ++i) EXPECT_EQ(messages[i].address, addresses[i]);
  EXPECT_EQ(messages[0].image, sample_image());
  EXPECT_EQ(messages[1].image, sample_image()) << "exactly at the limit is accepted";
  EXPECT_FALSE(messages[2].image) << "500,000 bytes";
  EXPECT_FALSE(messages[3].image) << "GIF";
  EXPECT_FALSE(messages[4].image) << "failed transfer";
  // Five equal pairs: each address, whether it worked or not, was asked for with 10 seconds and
  // 409,600 bytes (400 KiB).
  EXPECT_EQ(transport.limits,
            (std::vector<std::pair<std::uint32_t, std::uint64_t>>(5, {10, 409600})));
}

TEST(PictureJob, WithoutAThreadEveryAddressIsAnsweredWithNothing) {
  auto transport = std::make_shared<FakeTransport>();
  transport->serve("https://cdn.example.org/a.png", png_of(sample_image()));
  auto channel = std::make_shared<Channel<PictureMessage>>();
  const Job job =
      start_picture_job({"https://cdn.example.org/a.png", "https://cdn.example.org/b.png"},
                        transport, channel, testing::start_no_thread);
  EXPECT_FALSE(job.has_thread());

  const auto messages = received(*channel);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].address, "https://cdn.example.org/a.png");
  EXPECT_EQ(messages[1].address, "https://cdn.example.org/b.png");
  EXPECT_FALSE(messages[0].image);
  EXPECT_FALSE(messages[1].image);
  // The answers are made up without a thread, and the transport must not be used on the caller's
  // thread instead.
  EXPECT_EQ(transport->count("fetch_limited"), 0u);
}

TEST(PictureJob, RunsOnTheThreadItIsGiven) {
  auto transport = std::make_shared<FakeTransport>();
  transport->serve("https://cdn.example.org/a.png", png_of(sample_image()));
  auto channel = std::make_shared<Channel<PictureMessage>>();
  JobWork held;
  // Stores the work and reports success, so the test decides when the job runs.
  const JobStarter later = [&held](JobWork work) -> Result<Job, std::string> {
    held = std::move(work);
    return Job();
  };

  start_picture_job({"https://cdn.example.org/a.png"}, transport, channel, later).abandon();
  EXPECT_TRUE(received(*channel).empty()) << "nothing is done on the caller's thread";
  // A default stop_token has no stop state, so this run can't be asked to stop.
  held(std::stop_token());

  const auto messages = received(*channel);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].image, sample_image());
}

}  // namespace
}  // namespace quarnel
