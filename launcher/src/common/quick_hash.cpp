#include "common/quick_hash.h"

#include <array>
#include <bit>
#include <cstring>

namespace quarnel {
namespace {

constexpr std::uint64_t kMultiplier = 0xC2B2AE3D27D4EB4Fu;
constexpr std::uint64_t kSpread = 0x165667B19E3779F9u;

std::uint64_t mix(std::uint64_t state, std::uint64_t word) {
  return std::rotl(state ^ (word * kMultiplier), 31) * kSpread;
}

// Every input bit reaches every output bit.
std::uint64_t avalanche(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xFF51AFD7ED558CCDu;
  value ^= value >> 33;
  value *= 0xC4CEB9FE1A85EC53u;
  value ^= value >> 33;
  return value;
}

}  // namespace

void QuickHash::add(std::span<const std::uint8_t> bytes) {
  length_ += bytes.size();
  // Four lanes of words, each its own chain of multiplications, so that the processor works on
  // them side by side; they are folded into the state at the end of the block.
  std::array<std::uint64_t, 4> lanes = {state_, state_ + kMultiplier, state_ ^ kSpread,
                                        state_ - kSpread};
  std::size_t at = 0;
  for (; at + 32 <= bytes.size(); at += 32) {
    for (std::size_t lane = 0; lane < 4; ++lane) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + at + lane * 8, 8);
      lanes[lane] = mix(lanes[lane], word);
    }
  }
  for (const std::uint64_t lane : lanes) state_ = mix(state_, lane);
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    state_ = mix(state_, word);
  }
  if (at < bytes.size()) {
    // The tail, padded with a one so that trailing zero bytes still count.
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, bytes.size() - at);
    word ^= std::uint64_t{1} << (8 * (bytes.size() - at));
    state_ = mix(state_, word);
  }
  // Where one block ends, so that ("ab", "c") and ("a", "bc") differ.
  state_ = mix(state_, length_);
}

void QuickHash::add(std::string_view text) {
  add(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void QuickHash::add_u64(std::uint64_t value) {
  length_ += 8;
  state_ = mix(state_, value);
}

void QuickHash::add_float(float value) { add_u64(std::bit_cast<std::uint32_t>(value)); }

std::uint64_t QuickHash::digest() const { return avalanche(state_ ^ length_); }

std::uint64_t quick_hash(std::span<const std::uint8_t> bytes) {
  QuickHash hash;
  hash.add(bytes);
  return hash.digest();
}

}  // namespace quarnel
