/*
 * Turns hexadecimal text and fixture files into test data, reporting bad input as a test failure.
 */
#include "vectors.h"

#include <gtest/gtest.h>

#include "common/file_text.h"
#include "common/text.h"

namespace quarnel::testing {

std::string bytes_of_hex(const std::string& hex) {
  const auto bytes = decode_hex(hex);
  EXPECT_TRUE(bytes) << hex;
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

Json load_fixture(const std::string& relative) {
  const auto text = read_file_text(std::string(QUARNEL_FIXTURES) + "/" + relative);
  EXPECT_TRUE(text) << relative;
  // EXPECT lets the test run on, so an unreadable file returns here before its text is used.
  if (!text) return {};
  auto json = parse_json(text.value());
  EXPECT_TRUE(json) << relative;
  return json ? std::move(json).value() : Json();
}

}  // namespace quarnel::testing
