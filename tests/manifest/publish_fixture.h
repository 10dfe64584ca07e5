#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text.h"
#include "manifest/ed25519.h"
#include "platform/process/process.h"
#include "platform/process/program_lookup.h"
#include "temp_folder.h"

namespace quarnel {

namespace fs = std::filesystem;

inline const fs::path kPublisher = fs::path(QUARNEL_BINARY_DIR) / "tools" / "quarnel-publish";
inline constexpr std::uint64_t kMiB = 1048576;

inline platform::ProcessOutcome run(const fs::path& program,
                                    const std::vector<std::string>& arguments) {
  auto outcome = platform::run_process(program, arguments, platform::ChildInput::null_device);
  EXPECT_TRUE(outcome) << program;
  return outcome ? std::move(outcome).value() : platform::ProcessOutcome{-1, {}, {}};
}

// Bytes that differ from piece to piece, so a piece hash taken at the wrong offset shows.
inline std::string pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>((i * 31 + seed + i / kMiB) % 251);
  return bytes;
}

class PublishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto keygen = run(kPublisher, {"keygen", "--out", key_file().string()});
    ASSERT_EQ(keygen.exit_code, 0) << keygen.errors;
    public_hex_ = keygen.output.substr(0, 64);
    const auto bytes = decode_hex(public_hex_);
    ASSERT_TRUE(bytes && bytes->size() == 32) << keygen.output;
    std::copy(bytes->begin(), bytes->end(), public_key_.begin());
  }

  fs::path key_file() const { return folder_.path() / "publisher.pem"; }
  fs::path src() const { return folder_.path() / "src"; }
  fs::path out() const { return folder_.path() / "out"; }

  platform::ProcessOutcome release(std::vector<std::string> extra) {
    std::vector<std::string> arguments = {"release",      "--key", key_file().string(), "--src",
                                          src().string(), "--out", out().string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return run(kPublisher, arguments);
  }

  std::string manifest_text() const { return folder_.read("out/manifest.json"); }

  // The public half of the publisher's key as a PEM file, written by the openssl program.
  fs::path write_public_pem() const {
    const auto openssl = platform::find_program("openssl");
    EXPECT_TRUE(openssl) << "the openssl program is needed";
    const fs::path pem = folder_.path() / "public.pem";
    if (!openssl) return pem;
    const auto written =
        run(*openssl, {"pkey", "-in", key_file().string(), "-pubout", "-out", pem.string()});
    EXPECT_EQ(written.exit_code, 0) << written.errors;
    return pem;
  }

  TempFolder folder_;
  std::string public_hex_;
  Ed25519PublicKey public_key_{};
};

}  // namespace quarnel
