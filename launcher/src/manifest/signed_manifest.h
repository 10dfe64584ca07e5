#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "manifest/native_list.h"

namespace quarnel {

inline constexpr std::string_view kEnvelopeFormat = "vormi-update-1";
inline constexpr std::string_view kProductName = "quarnel-of-vormi";
inline constexpr std::uint64_t kPayloadFormat = 1;

// The manifest after its signature and content have been checked.
struct SignedManifest {
  std::uint64_t version = 0;
  std::optional<NativePayload> native;

  bool operator==(const SignedManifest&) const = default;
};

}  // namespace quarnel
