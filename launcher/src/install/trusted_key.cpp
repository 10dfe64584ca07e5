/*
 * Stores the result of a key handover as JSON and reads it back as the one key to use. Reading
 * reports no error: a failed read, parse or member check ends in the configured key. The writer
 * and the parser share the member names "configured" and "key", so both must change together.
 */
#include "install/trusted_key.h"

#include <algorithm>
#include <optional>

#include "common/file_text.h"
#include "common/json.h"
#include "common/text.h"
#include "install/write_text_atomic.h"

namespace quarnel {
namespace {

// Ample for the compact form: two 32-byte keys at 64 hex digits each make 154 bytes with names and
// punctuation.
constexpr std::uintmax_t kMaxFileBytes = 4096;

std::optional<Ed25519PublicKey> key_member(const Json& root, const char* name) {
  const auto found = root.find(name);
  // The type is tested first because get_ref throws on a member that is not a string.
  if (found == root.end() || !found->is_string()) return std::nullopt;
  return public_key_from_hex(found->get_ref<const std::string&>());
}

std::string hex(const Ed25519PublicKey& key) { return encode_hex(key.data(), key.size()); }

}  // namespace

Ed25519PublicKey read_trusted_key(const DataFolder& data, const Ed25519PublicKey& configured) {
  const auto text = read_file_text(data.trusted_key(), kMaxFileBytes);
  return text ? parse_trusted_key(*text, configured) : configured;
}

Ed25519PublicKey parse_trusted_key(std::string_view text, const Ed25519PublicKey& configured) {
  const auto root = parse_json(text);
  if (!root || !root->is_object()) return configured;
  const auto reached_from = key_member(*root, "configured");
  const auto trusted = key_member(*root, "key");
  // With A and B stored, a configured A yields B, while a configured C yields C.
  if (!reached_from || !trusted || *reached_from != configured) return configured;
  return *trusted;
}

std::string trusted_key_json(const Ed25519PublicKey& configured, const Ed25519PublicKey& trusted) {
  return dump_compact(Json{{"configured", hex(configured)}, {"key", hex(trusted)}});
}

Result<void, UpdateError> write_trusted_key(const DataFolder& data,
                                            const Ed25519PublicKey& configured,
                                            const Ed25519PublicKey& trusted) {
  return write_text_atomic(data.trusted_key(), trusted_key_json(configured, trusted));
}

}  // namespace quarnel
