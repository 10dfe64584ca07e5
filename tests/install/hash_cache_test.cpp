/*
 * Checks the cache of file digests at three levels: its text form, its file on disk and the lookup
 * by file stamp. A line holds path, size, time and SHA-256, parted by tabs. The parser tests feed
 * such text in directly, while the file tests write a cache into a ClientFolder, compare the exact
 * bytes and read it back. The lookup then hands out a stored digest only for an unchanged stamp.
 */
#include "install/hash_cache.h"

#include <gtest/gtest.h>

#include "install/install_fixture.h"
#include "result_matchers.h"

namespace quarnel {
namespace {

using testing::HasError;
using testing::IsOk;

const std::string kSha(64, 'a');
const std::string kOtherSha = std::string(63, '0') + "f";

TEST(ParseHashCache, SkipsMalformedLinesAndKeepsTheRest) {
  struct Case {
    std::string line;
    bool kept;
  };
  // The limits are those of the number types: a size fits 64 bits, so 2^64 - 1 is kept and 2^64 is
  // not, and a time fits 128 bits, so 2^128 - 1 is kept and 2^128 is not. A leading plus is
  // accepted, but a plus without digits is not.
  const Case cases[] = {
      {"a.pack\t5\t7\t" + kSha, true},
      {"a.pack\t+5\t+7\t" + kSha, true},
      {"a.pack\t18446744073709551615\t7\t" + kSha, true},
      {"a.pack\t18446744073709551616\t7\t" + kSha, false},  // size of 2 to the 64th
      {"a.pack\t5\t340282366920938463463374607431768211455\t" + kSha, true},
      {"a.pack\t5\t340282366920938463463374607431768211456\t" + kSha, false},
      {"a.pack\t5\t" + kSha, false},                     // three fields
      {"a.pack\t5\t7\t" + kSha + "\tx", false},          // five fields
      {"a.pack\t5\t7\t" + std::string(64, 'A'), false},  // upper-case digest
      {"a.pack\t5\t7\t" + std::string(63, 'a'), false},  // short digest
      {"a.pack\t-5\t7\t" + kSha, false},
      {"a.pack\t\t7\t" + kSha, false},
      {"a.pack\t5\t+\t" + kSha, false},
      {"a.pack\t5 \t7\t" + kSha, false},
  };
  for (const Case& c : cases) {
    // The good b.dll line goes first, so each case also shows that a bad line after it does not
    // cost the entries already read.
    const HashCache cache = parse_hash_cache("b.dll\t1\t2\t" + kOtherSha + "\n" + c.line + "\n");
    EXPECT_EQ(cache.contains("a.pack"), c.kept) << c.line;
    EXPECT_EQ(cache.at("b.dll"), (CacheEntry{1, 2, kOtherSha})) << c.line;
  }
}

TEST(ParseHashCache, CarriageReturnsAreIgnoredAndTheLaterLineWins) {
  const std::string lf = "a.pack\t5\t7\t" + kSha + "\nb.dll\t1\t2\t" + kSha + "\n";
  const std::string crlf = "a.pack\t5\t7\t" + kSha + "\r\nb.dll\t1\t2\t" + kSha + "\r\n";
  EXPECT_EQ(parse_hash_cache(lf), parse_hash_cache(crlf));
  EXPECT_EQ(parse_hash_cache(lf).size(), 2u);
  const HashCache twice =
      parse_hash_cache("a.pack\t5\t7\t" + kSha + "\na.pack\t6\t8\t" + kOtherSha);
  EXPECT_EQ(twice.at("a.pack"), (CacheEntry{6, 8, kOtherSha}));
}

TEST(HashCacheFile, WritesLinesSortedByBytesAndReadsThemBack) {
  ClientFolder client;
  HashCache cache;
  cache["b.dll"] = CacheEntry{1, 2, kSha};
  // The complement of zero is the largest time, 2^128 - 1, which has to survive the way through
  // decimal text and back.
  cache["B.dll"] = CacheEntry{3, ~platform::Nanoseconds{0}, kOtherSha};
  cache["Data/x y.bin"] = CacheEntry{0, 0, kSha};
  ASSERT_THAT(write_hash_cache(client.data(), cache), IsOk());
  // Byte order puts capitals before small letters: B (0x42), D (0x44), b (0x62).
  EXPECT_EQ(client.read(".quarnel_launcher/hashcache.txt"),
            "B.dll\t3\t340282366920938463463374607431768211455\t" + kOtherSha +
                "\nData/x y.bin\t0\t0\t" + kSha + "\nb.dll\t1\t2\t" + kSha + "\n");
  EXPECT_EQ(read_hash_cache(client.data()), cache);
}

TEST(HashCacheFile, MissingOrDamagedFileIsAnEmptyCacheAndAFailedWriteIsReported) {
  ClientFolder client;
  EXPECT_TRUE(read_hash_cache(client.data()).empty());
  // The second line has the right number of fields, four, but all of them are empty.
  client.put(".quarnel_launcher/hashcache.txt", "\xFF\xFE garbage\n\t\t\t\n");
  EXPECT_TRUE(read_hash_cache(client.data()).empty());
  EXPECT_THAT(write_hash_cache(DataFolder(client.outside().path() / "missing"),
                               HashCache{{"a.pack", CacheEntry{1, 2, kSha}}}),
              HasError(UpdateError::Kind::Disk));
  EXPECT_FALSE(std::filesystem::exists(client.outside().path() / "missing"));
}

TEST(CachedSha256, OnlyWhenSizeAndTimeAreUnchanged) {
  const HashCache cache{{"a.pack", CacheEntry{5, 700, kSha}}};
  EXPECT_EQ(cached_sha256(cache, "a.pack", FileStamp{5, 700}), kSha);
  EXPECT_FALSE(cached_sha256(cache, "a.pack", FileStamp{5, 701}));
  EXPECT_FALSE(cached_sha256(cache, "a.pack", FileStamp{6, 700}));
  // Paths are compared with their case, so A.pack does not find a.pack.
  EXPECT_FALSE(cached_sha256(cache, "A.pack", FileStamp{5, 700}));
  EXPECT_EQ(make_cache_entry(FileStamp{5, 700}, kSha), cache.at("a.pack"));
}

}  // namespace
}  // namespace quarnel
