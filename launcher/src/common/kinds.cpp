/*
 * Turns loosely written text into the language and client enums and gives back their fixed names;
 * an unknown language falls back to Portuguese, while an unknown client is reported as none.
 */
#include "common/kinds.h"

#include <string>

#include "common/text.h"
#include "common/utf8.h"

namespace quarnel {

Lang parse_lang(std::string_view text) {
  const std::string tag = ascii_lower(trim(text));
  // "en_US.UTF-8" matches by its prefix once lowered; "english" has no separator after "en" and
  // gives Portuguese.
  const bool english = tag == "en" || tag.starts_with("en-") || tag.starts_with("en_") ||
                       tag == "c" || tag == "posix";
  return english ? Lang::en : Lang::pt;
}

std::optional<ClientKind> parse_client(std::string_view text) {
  const std::string name = ascii_lower(trim(text));
  if (name == "main") return ClientKind::main;
  if (name == "unity") return ClientKind::unity;
  return std::nullopt;
}

std::string_view client_name(ClientKind client) {
  return client == ClientKind::unity ? "unity" : "main";
}

std::string_view lang_code(Lang lang) { return lang == Lang::en ? "en" : "pt"; }

}  // namespace quarnel
