// Feeds arbitrary bytes to the native list reader for both layouts and to the two path rules;
// whatever they accept must keep their promises.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/json.h"
#include "native_checks.h"

namespace {

using quarnel::fuzzing::require;

bool is_letter_or_digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// An accepted path can only name something inside the folder it is joined to.
void check_accepted_path(std::string_view path, std::size_t max_length) {
  require(!path.empty() && path.size() <= max_length);
  require(is_letter_or_digit(path.front()));
  require(path.find("/.") == std::string_view::npos && path.find("//") == std::string_view::npos);
  require(path.find('\\') == std::string_view::npos && path.find(':') == std::string_view::npos);
  require(path.back() != '/' && path.back() != '.');
  for (const char c : path)
    require(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (quarnel::check_file_name(text)) {
    check_accepted_path(text, 64);
    require(text.find('/') == std::string_view::npos && text.find(' ') == std::string_view::npos);
  }
  if (quarnel::check_tree_path(text)) check_accepted_path(text, 240);

  const auto json = quarnel::parse_json(text);
  if (!json) return 0;
  for (const bool unity : {false, true}) {
    const auto list =
        quarnel::read_native(*json, unity ? quarnel::FileLayout::tree : quarnel::FileLayout::flat);
    if (list) quarnel::fuzzing::check_native(*list, unity);
  }
  return 0;
}
