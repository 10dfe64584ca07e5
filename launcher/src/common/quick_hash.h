#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quarnel {

// A fast 64-bit hash of bytes, to tell whether cached data still matches what it was made from
// or was damaged since. Not for anything an attacker chooses: it is not cryptographic.
class QuickHash {
 public:
  void add(std::span<const std::uint8_t> bytes);
  void add(std::string_view text);
  // A number, as its eight bytes.
  void add_u64(std::uint64_t value);
  void add_float(float value);
  std::uint64_t digest() const;

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15u;
  std::uint64_t length_ = 0;
};

// The hash of one block of bytes.
std::uint64_t quick_hash(std::span<const std::uint8_t> bytes);

}  // namespace quarnel
