/*
 * Builds and checks the statements by which one signing key hands over to another. check_handover
 * does not take the signed bytes from the statement: it rebuilds them with handover_message from
 * the two keys, so a signature counts only for exactly this pair. The cheap checks of size, format
 * and names come before the two signature verifications.
 */
#include "manifest/key_handover.h"

#include <algorithm>
#include <optional>

#include "common/json.h"
#include "common/text.h"
#include "manifest/json_member.h"

namespace quarnel {

using manifest_json::member;
namespace {

// Reads a member of exactly N bytes in hexadecimal, so 64 digits for a key and 128 for a
// signature. A missing member, another JSON type, bad digits and a wrong length all give nothing.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> hex_member(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  const auto bytes = decode_hex(value->get_ref<const std::string&>());
  if (!bytes || bytes->size() != N) return std::nullopt;
  std::array<std::uint8_t, N> fixed{};
  std::copy(bytes->begin(), bytes->end(), fixed.begin());
  return fixed;
}

template <std::size_t N>
std::string hex(const std::array<std::uint8_t, N>& bytes) {
  return encode_hex(bytes.data(), bytes.size());
}

}  // namespace

// Signing and checking must agree on every byte, including the last line break.
std::string handover_message(const Ed25519PublicKey& from, const Ed25519PublicKey& to) {
  return std::string(kHandoverFormat) + "\nfrom " + hex(from) + "\nto " + hex(to) + "\n";
}

std::string handover_path(const Ed25519PublicKey& from) {
  return std::string(kHandoverFolder) + "/" + hex(from) + ".json";
}

// Only formats the fields; whether the signatures fit the keys is not checked here.
std::string handover_text(const KeyHandover& handover) {
  return dump_compact(Json{{"format", std::string(kHandoverFormat)},
                           {"from", hex(handover.from)},
                           {"from_signature", hex(handover.from_signature)},
                           {"to", hex(handover.to)},
                           {"to_signature", hex(handover.to_signature)}});
}

Result<Ed25519PublicKey, std::string> check_handover(std::string_view text,
                                                     const Ed25519PublicKey& from) {
  // Bounds the text before it is parsed: 4096 bytes pass, 4097 do not.
  if (text.size() > kMaxHandoverBytes) {
    return fail("larger than " + std::to_string(kMaxHandoverBytes) + " bytes");
  }
  const auto statement = parse_json(text);
  if (!statement) return fail(std::string("not JSON"));
  const Json* format = member(statement.value(), "format");
  if (format == nullptr || !format->is_string() ||
      format->get_ref<const std::string&>() != kHandoverFormat) {
    return fail(std::string("not a key handover"));
  }
  const auto named_from = hex_member<32>(statement.value(), "from");
  // Ties the statement to the key it was fetched for, so a genuine statement of another key is
  // refused under this path.
  if (!named_from || *named_from != from) {
    return fail("a statement for another key than " + hex(from));
  }
  const auto to = hex_member<32>(statement.value(), "to");
  if (!to) return fail(std::string("names no key to hand over to"));
  if (*to == from) return fail(std::string("hands the key over to itself"));
  const std::string message = handover_message(from, *to);
  const auto from_signature = hex_member<64>(statement.value(), "from_signature");
  // The old key's signature is what passes the trust on.
  if (!from_signature || !verify_ed25519(from, message, *from_signature)) {
    return fail("not signed by " + hex(from) + ", the old key");
  }
  const auto to_signature = hex_member<64>(statement.value(), "to_signature");
  // The new key signs the same message, which shows that its private half took part in the
  // handover.
  if (!to_signature || !verify_ed25519(*to, message, *to_signature)) {
    return fail("not signed by " + hex(*to) + ", the new key");
  }
  return *to;
}

}  // namespace quarnel
