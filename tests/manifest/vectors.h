#pragma once

#include <string>
#include <vector>

#include "common/json.h"

namespace quarnel::testing {

// Bytes of hexadecimal text; the test fails on text that is not.
std::string bytes_of_hex(const std::string& hex);

// SHA-256 of bytes in memory, lower-case hexadecimal; computed here, apart from the code
// under test.
std::string sha256_hex_of(const std::string& bytes);

// A JSON fixture of tests/fixtures.
Json load_fixture(const std::string& relative);

}  // namespace quarnel::testing
