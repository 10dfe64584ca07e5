/*
 * Feeds literal JSON texts to the parser, the unsigned-integer reader and the compact writer, and
 * checks what is refused as closely as what is accepted.
 */
#include "common/json.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(ParseJson, RefusesDeepNestingWithoutRecursing) {
  // Brackets that balance, so depth alone can be the reason for refusal; the message has to say
  // so.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const auto parsed = parse_json(deep);
  ASSERT_FALSE(parsed);
  EXPECT_NE(parsed.error().find("nesting"), std::string::npos);
  EXPECT_TRUE(parse_json(std::string(128, '[') + std::string(128, ']')));
  EXPECT_TRUE(parse_json(R"({"a":"[[[[[["})", 2));  // brackets inside strings do not count
}

TEST(ParseJson, RefusesInvalidUtf8AndTrailingData) {
  EXPECT_FALSE(parse_json("\"\xFF\""));
  EXPECT_FALSE(parse_json("{} x"));
  EXPECT_FALSE(parse_json(""));
  EXPECT_TRUE(parse_json(" {}\r\n"));
  // The explicit length of 10 keeps the bytes after the NUL; built from the bare literal, the
  // string would end at "{}" and be valid.
  EXPECT_FALSE(parse_json(std::string("{}\0garbage", 10)));
  EXPECT_FALSE(parse_json("\xEF\xBB\xBF{}"));
}

TEST(JsonU64, KeepsIntegersApartFromFractions) {
  EXPECT_EQ(json_u64(Json::parse("18446744073709551615")), UINT64_MAX);
  EXPECT_EQ(json_u64(Json::parse("0")), 0u);
  EXPECT_FALSE(json_u64(Json::parse("-1")));
  EXPECT_FALSE(json_u64(Json::parse("5.0")));
  // One past UINT64_MAX: refused rather than wrapped to 0 or rounded.
  EXPECT_FALSE(json_u64(Json::parse("18446744073709551616")));
  EXPECT_FALSE(json_u64(Json::parse("\"5\"")));
}

TEST(JsonU64, OnlyTheDigitsOnlyRuleRefusesASignedZero) {
  EXPECT_EQ(json_u64(Json::parse("-0")), 0u);
  EXPECT_EQ(json_u64(Json(std::int64_t{7})), 7u);
  EXPECT_FALSE(json_u64(Json::parse("-0"), U64Rule::digits_only));
  // The same 7 passes under the default rule; here the signed type it is stored in decides, not
  // its value.
  EXPECT_FALSE(json_u64(Json(std::int64_t{7}), U64Rule::digits_only));
  EXPECT_EQ(json_u64(Json::parse("18446744073709551615"), U64Rule::digits_only), UINT64_MAX);
  EXPECT_FALSE(json_u64(Json::parse("1e0"), U64Rule::digits_only));
}

TEST(DumpCompact, SortsKeysAndKeepsUtf8) {
  EXPECT_EQ(dump_compact(Json::parse(R"({"b":1,"a":"ção"})")), R"({"a":"ção","b":1})");
}

}  // namespace
}  // namespace quarnel
