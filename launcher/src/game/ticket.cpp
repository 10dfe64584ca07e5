/*
 * Makes and checks short-lived signed tickets that carry a package number. Signing and checking
 * both build the signed bytes with signed_text and run them through hmac_sha256, so the two sides
 * agree on what the signature covers. make_ticket draws a nonce, rebuilds the key from its tables,
 * signs and then wipes its key copy. check_ticket goes the other way: it splits the text, tests
 * its shape, then the signature and last the expiry.
 */
#include "game/ticket.h"

#include <gcrypt.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "common/text.h"
#include "platform/process/random_bytes.h"
#include "sha256/crypto_library.h"
#include "ticket_key_tables.h"

namespace quarnel {
namespace {

using Signature = std::array<std::uint8_t, 32>;

// The tables are read through volatile so that the compiler cannot fold them into the key
// itself at build time.
TicketKey read_table(const std::array<std::uint8_t, 32>& table) {
  const volatile std::uint8_t* bytes = table.data();
  TicketKey copy{};
  for (std::size_t i = 0; i < copy.size(); ++i) copy[i] = bytes[i];
  return copy;
}

// The signed bytes join the fields with "|" where the ticket itself has dots, and the nonce goes
// in as hex text: package 7 with expiry 130 gives "t1|7|100|130|" and the 32 nonce digits.
std::string signed_text(std::string_view package, std::string_view expiry,
                        std::string_view nonce_hex) {
  std::string text = "t1|";
  text.append(package).append("|100|").append(expiry).append("|").append(nonce_hex);
  return text;
}

Signature hmac_sha256(const TicketKey& key, std::string_view text) {
  // libgcrypt has to be initialised before a handle is opened.
  ensure_crypto_library();
  Signature out{};
  // gcry_mac_read takes the buffer size here and puts the number of bytes written in its place.
  std::size_t length = out.size();
  gcry_mac_hd_t mac = nullptr;
  // HMAC-SHA256 is built in and takes any key length, so these fail only when memory runs out.
  if (gcry_mac_open(&mac, GCRY_MAC_HMAC_SHA256, 0, nullptr) != 0 ||
      gcry_mac_setkey(mac, key.data(), key.size()) != 0 ||
      gcry_mac_write(mac, text.data(), text.size()) != 0 ||
      gcry_mac_read(mac, out.data(), &length) != 0 || length != out.size()) {
    std::abort();
  }
  gcry_mac_close(mac);
  return out;
}

// 20 digits are the length of the largest 64-bit value, 18446744073709551615. A 20-digit text can
// still be larger, so check_ticket also tests what parse_u64 returns.
bool is_decimal(std::string_view text) {
  return !text.empty() && text.size() <= 20 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_lower_hex(std::string_view text, std::size_t size) {
  return text.size() == size && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The parts are views into the given text. Empty parts are kept, so "a..b" gives three and a
// trailing dot adds an empty last one; a stray dot therefore changes the count that check_ticket
// tests.
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

std::optional<TicketNonce> system_nonce() {
  TicketNonce nonce{};
  if (!platform::fill_random_bytes(nonce)) return std::nullopt;
  return nonce;
}

}  // namespace

std::int64_t system_unix_seconds() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // floor rounds towards the past on both sides of 1970: half a second before it is -1, not 0.
  return std::chrono::floor<std::chrono::seconds>(since_epoch).count();
}

TicketKey rebuild_ticket_key(const TicketKey& first, const TicketKey& second,
                             const TicketKey& positions) {
  TicketKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) {
    // The 32 positions must differ modulo 32, or one key byte is written twice and another stays
    // 0. With first[i] 0x5A, second[i] 0x0F and positions[i] 35, key byte 3 becomes 0x55.
    key[positions[i] % key.size()] = static_cast<std::uint8_t>(first[i] ^ second[i]);
  }
  return key;
}

TicketKey builtin_ticket_key() {
  TicketKey first = read_table(ticket_tables::kFirst);
  TicketKey second = read_table(ticket_tables::kSecond);
  const TicketKey key = rebuild_ticket_key(first, second, read_table(ticket_tables::kPositions));
  // Only the local halves are wiped here; the returned key is left to the caller, as make_ticket
  // does.
  wipe_secret(first);
  wipe_secret(second);
  return key;
}

std::string sign_ticket(std::uint64_t package, std::int64_t unix_seconds, const TicketNonce& nonce,
                        const TicketKey& key) {
  const std::string package_text = std::to_string(package);
  // A clock of 100 gives expiry 130, and one of -5 gives 30. Without the clamp a minus sign could
  // get into the field, which is_decimal refuses.
  const std::string expiry =
      std::to_string(std::max<std::int64_t>(unix_seconds, 0) + kTicketLifetimeSeconds);
  const std::string nonce_hex = encode_hex(nonce.data(), nonce.size());
  const Signature signature = hmac_sha256(key, signed_text(package_text, expiry, nonce_hex));
  return "t1." + package_text + ".100." + expiry + "." + nonce_hex + "." +
         encode_hex(signature.data(), signature.size());
}

std::optional<std::string> make_ticket(std::uint64_t package, std::int64_t unix_seconds,
                                       const NonceSource& nonce) {
  // The nonce comes first, so a failing source returns before the key has been rebuilt.
  const std::optional<TicketNonce> fresh = nonce();
  if (!fresh) return std::nullopt;
  TicketKey key = builtin_ticket_key();
  std::string ticket = sign_ticket(package, unix_seconds, *fresh, key);
  wipe_secret(key);
  return ticket;
}

std::optional<std::string> make_ticket(std::uint64_t package) {
  return make_ticket(package, system_unix_seconds(), system_nonce);
}

std::string_view ticket_fault_name(TicketFault fault) {
  switch (fault) {
    case TicketFault::format:
      return "format";
    case TicketFault::signature:
      return "signature";
    case TicketFault::expired:
      return "expired";
  }
  // Each named fault returns inside the switch, so only a value outside the enumeration gets here.
  return "format";
}

Result<std::uint64_t, TicketFault> check_ticket(std::string_view ticket, std::int64_t unix_seconds,
                                                const TicketKey& key) {
  const std::vector<std::string_view> parts = split_dots(ticket);
  if (parts.size() != 6 || parts[0] != "t1" || !is_decimal(parts[1]) || parts[2] != "100" ||
      !is_decimal(parts[3]) || !is_lower_hex(parts[4], 32) || !is_lower_hex(parts[5], 64)) {
    return fail(TicketFault::format);
  }
  const std::optional<std::uint64_t> package = parse_u64(parts[1]);
  const std::optional<std::uint64_t> expiry = parse_u64(parts[3]);
  if (!package || !expiry) return fail(TicketFault::format);

  // The received texts are signed as they stand, not the parsed numbers, so "007" and "7" need
  // different signatures. This comes before the expiry test: an altered ticket is a signature
  // fault even when it is also too old.
  const Signature expected = hmac_sha256(key, signed_text(parts[1], parts[3], parts[4]));
  const auto given = decode_hex(parts[5]);
  if (!given || !equal_in_constant_time(*given, expected)) {
    return fail(TicketFault::signature);
  }
  // Expiry 130 still holds at 130 and fails at 131. The sign test guards the cast, which would
  // turn a negative clock into a huge number; at 0 or below no ticket counts as expired.
  if (unix_seconds > 0 && static_cast<std::uint64_t>(unix_seconds) > *expiry) {
    return fail(TicketFault::expired);
  }
  return *package;
}

}  // namespace quarnel
