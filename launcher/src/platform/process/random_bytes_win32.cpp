/*
 * Fills a buffer with random bytes through ProcessPrng where the system has it, and through
 * BCryptGenRandom otherwise. False means the contents of the buffer must not be used, since part
 * of it may be unfilled.
 */
#include <windows.h>
// windows.h first: bcrypt.h relies on its types.
#include <bcrypt.h>

#include <algorithm>

#include "platform/process/random_bytes.h"

namespace quarnel::platform {
namespace {

using ProcessPrngFunction = BOOL(WINAPI*)(PBYTE, SIZE_T);

// The system's own generator, found once; older systems lack it.
ProcessPrngFunction process_prng() {
  // The static is initialised once, even with several threads calling, and remembers a failed
  // search as null. The module is never freed, so the pointer stays valid.
  static const ProcessPrngFunction function = [] {
    HMODULE module = LoadLibraryExW(L"bcryptprimitives.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) return ProcessPrngFunction{};
    return reinterpret_cast<ProcessPrngFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, "ProcessPrng")));
  }();
  return function;
}

}  // namespace

bool fill_random_bytes(std::span<std::uint8_t> buffer) {
  if (const ProcessPrngFunction prng = process_prng()) {
    return prng(buffer.data(), buffer.size()) != FALSE;
  }
  while (!buffer.empty()) {
    // The length parameter is a 32-bit ULONG, so larger buffers go in pieces of at most 1 GiB; 2.5
    // GiB takes three calls.
    const std::size_t chunk = std::min<std::size_t>(buffer.size(), 1u << 30);
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, buffer.data(), static_cast<ULONG>(chunk),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      return false;
    }
    buffer = buffer.subspan(chunk);
  }
  return true;
}

}  // namespace quarnel::platform
