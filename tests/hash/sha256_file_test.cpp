/*
 * Checks the SHA-256 of files against published digests and the in-memory function, and the error
 * for a missing file.
 */
#include "selfupdate/hash/sha256_file.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace quarnel {
namespace {

TEST(Sha256File, KnownDigestsAcrossBlockBoundaries) {
  TempFolder folder;
  EXPECT_EQ(sha256_file(folder.write("empty", "")).value(),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_file(folder.write("abc", "abc")).value(),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // One byte past a whole block, so the last short read is hashed too.
  const std::string big((1 << 20) + 1, 'a');
  // The expected value comes from sha256_hex, which the next check ties to the known digest of
  // "abc".
  EXPECT_EQ(sha256_file(folder.write("big", big)).value(), sha256_hex(big));
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Sha256File, MissingFileIsAnError) {
  TempFolder folder;
  const auto digest = sha256_file(folder.path() / "missing");
  ASSERT_FALSE(digest);
  // Comparing with std::errc matches the system's own error code by meaning, not by number.
  EXPECT_EQ(digest.error(), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace quarnel
