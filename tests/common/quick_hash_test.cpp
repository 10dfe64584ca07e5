#include "common/quick_hash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quarnel {
namespace {

std::uint64_t hash_of(std::string_view text) {
  QuickHash hash;
  hash.add(text);
  return hash.digest();
}

// Inputs that differ only in ways a careless hash misses: trailing zero bytes, where one block
// ends and the next begins, a single bit, a word's tail.
TEST(QuickHash, TellsApartNearlyEqualInputs) {
  const std::string zeros(7, '\0');
  std::set<std::uint64_t> seen;
  for (const std::string& text :
       {std::string(), std::string(1, '\0'), zeros, zeros + '\0', std::string("abcdefgh"),
        std::string("abcdefgi"), std::string("abcdefghi"), std::string("bbcdefgh")}) {
    EXPECT_TRUE(seen.insert(hash_of(text)).second) << "a collision at \"" << text << '"';
  }
  QuickHash split;
  split.add("abcd");
  split.add("efgh");
  EXPECT_NE(split.digest(), hash_of("abcdefgh"));
  EXPECT_EQ(hash_of("the same bytes"), hash_of("the same bytes"));
}

}  // namespace
}  // namespace quarnel
