#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/result.h"
#include "manifest/ed25519.h"

namespace quarnel {

// A key handover: the statement "the key `from` hands over to the key `to`", signed by both,
// served beside the manifest as keys/<from in hex>.json. A launcher that trusts `from` and finds
// the manifest signed by another key follows such statements, one link after another.
inline constexpr std::string_view kHandoverFormat = "vormi-key-handover-1";
inline constexpr std::string_view kHandoverFolder = "keys";
// The most handovers a launcher follows from the key it trusts to the one that signed.
inline constexpr std::size_t kMaxHandoverLinks = 4;
// The largest statement read; a real one is about 400 bytes.
inline constexpr std::size_t kMaxHandoverBytes = 4096;

struct KeyHandover {
  Ed25519PublicKey from{};
  Ed25519PublicKey to{};
  Ed25519Signature from_signature{};
  Ed25519Signature to_signature{};
};

// The bytes both keys sign: the format tag, then both keys in lower-case hexadecimal, each on a
// line of its own. The tag keeps the signature from counting for anything else; a manifest
// payload, the only other thing the keys sign, is a JSON object and never begins like this.
std::string handover_message(const Ed25519PublicKey& from, const Ed25519PublicKey& to);

// The path of the statement for `from`, relative to the manifest's folder.
std::string handover_path(const Ed25519PublicKey& from);

// The statement as it is served: compact JSON, keys in byte order.
std::string handover_text(const KeyHandover& handover);

// The key a served statement hands `from` over to, once it is a statement for `from` itself,
// signed by `from` and by the key it names, and names another key. The error says which check
// failed, for people; the launcher shows none of it.
Result<Ed25519PublicKey, std::string> check_handover(std::string_view text,
                                                     const Ed25519PublicKey& from);

}  // namespace quarnel
