#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quarnel {

// Readies the crypto library once per process; every function that uses it calls this first.
// Safe to call from any thread.
void ensure_crypto_library();

// Overwrites key material so that it does not linger in freed memory.
void wipe_secret(std::span<std::uint8_t> bytes);

// Compares without an early exit, so the time taken tells nothing about where bytes differ.
bool equal_in_constant_time(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace quarnel
