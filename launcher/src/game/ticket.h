#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel {

using TicketKey = std::array<std::uint8_t, 32>;
using TicketNonce = std::array<std::uint8_t, 16>;
// Gives fresh random bytes for one ticket, or nothing when the random source fails.
using NonceSource = std::function<std::optional<TicketNonce>()>;

inline constexpr std::int64_t kTicketLifetimeSeconds = 30;
inline constexpr std::string_view kTicketVariable = "QUARNEL_TICKET";

// Key byte i of first XOR second goes to position positions[i] % 32.
TicketKey rebuild_ticket_key(const TicketKey& first, const TicketKey& second,
                             const TicketKey& positions);
// The key shared with the game, rebuilt from the tables the build generated.
TicketKey builtin_ticket_key();

// "t1.PACKAGE.100.EXPIRY.NONCE.SIGNATURE", signed with the key; a clock before 1970 counts as 0.
std::string sign_ticket(std::uint64_t package, std::int64_t unix_seconds, const TicketNonce& nonce,
                        const TicketKey& key);

// A ticket under the built-in key, or nothing when the nonce source fails.
std::optional<std::string> make_ticket(std::uint64_t package, std::int64_t unix_seconds,
                                       const NonceSource& nonce);
// The same with the system clock and the system's cryptographic random source.
std::optional<std::string> make_ticket(std::uint64_t package);

// The system clock in whole seconds since 1970.
std::int64_t system_unix_seconds();

// Why a ticket was refused.
enum class TicketFault : std::uint8_t { format, signature, expired };
std::string_view ticket_fault_name(TicketFault fault);  // "format", "signature", "expired"

// The package number of a well-formed ticket whose signature holds under the key and whose
// expiry is not before `unix_seconds`.
Result<std::uint64_t, TicketFault> check_ticket(std::string_view ticket, std::int64_t unix_seconds,
                                                const TicketKey& key);

}  // namespace quarnel
