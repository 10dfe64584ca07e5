#pragma once

#include <cstdint>
#include <span>

namespace quarnel::platform {

// Fills the buffer from the system's cryptographic random source; false when it cannot.
[[nodiscard]] bool fill_random_bytes(std::span<std::uint8_t> buffer);

}  // namespace quarnel::platform
