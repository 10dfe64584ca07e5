#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quarnel {

enum class Lang : std::uint8_t { pt = 0, en = 1 };
enum class ClientKind : std::uint8_t { main = 0, unity = 1 };
// How a client's files sit in its folder: plain file names in the folder itself (the main
// client), or "/"-separated paths below it (the Unity client).
enum class FileLayout : std::uint8_t { flat, tree };

// Trimmed, ASCII-lowered: "en", "en-*", "en_*", "c" and "posix" are English; all else Portuguese.
Lang parse_lang(std::string_view text);

// Trimmed, ASCII-lowered "main" or "unity"; anything else is no client.
std::optional<ClientKind> parse_client(std::string_view text);

std::string_view client_name(ClientKind client);  // "main" or "unity"
std::string_view lang_code(Lang lang);            // "pt" or "en"

}  // namespace quarnel

namespace quarnel {

// The kind of a news entry.
enum class FeedTag : std::uint8_t { update, news, event, maintenance, notice };

}  // namespace quarnel
