/*
 * Judges a name or relative path purely as text, without looking at the disk, and returns success
 * or the first fixed reason that applies. Both public checks use the same helpers, in the same
 * order: allowed characters, then device names, then the extension. The flat check takes its input
 * as one name, while the tree check first splits it at "/" and holds each segment to the name
 * rules.
 */
#include "manifest/path_rules.h"

#include <array>
#include <cstddef>

#include "common/text.h"

namespace quarnel {
namespace {

constexpr std::size_t kMaxFileName = 64;
constexpr std::size_t kMaxTreePath = 240;
constexpr std::size_t kMaxSegments = 12;
constexpr std::size_t kMaxSegment = 96;

// Lower case and without the dot, because they are compared with the result of lower_extension.
constexpr std::array<std::string_view, 14> kScriptEndings = {"bat", "cmd", "com", "ps1", "vbs",
                                                             "msi", "scr", "lnk", "hta", "wsf",
                                                             "reg", "cpl", "pif", "jar"};

bool is_letter_or_digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool is_name_char(char c, bool allow_space) {
  return is_letter_or_digit(c) || c == '-' || c == '.' || c == '_' || (allow_space && c == ' ');
}

// The first character must be a letter or digit, which rules out "..", ".x" and a leading space.
// Separators and ":" are not name characters, so a name cannot hide a folder or a drive. Windows
// drops trailing dots and spaces, so "a.dll." could otherwise stand for "a.dll".
bool is_plain_name(std::string_view name, std::size_t max_length, bool allow_space) {
  if (name.empty() || name.size() > max_length) return false;
  if (!is_letter_or_digit(name.front())) return false;
  for (const char c : name) {
    if (!is_name_char(c, allow_space)) return false;
  }
  return name.back() != '.' && !(allow_space && name.back() == ' ');
}

std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Windows opens the device rather than a file for these stems, whatever the extension.
bool is_device_name(std::string_view name, bool trim_stem) {
  const std::string lowered = ascii_lower(name);
  // The stem ends at the first dot, so "nul.x.dll" gives "nul"; without a dot, find returns npos
  // and substr keeps the whole name.
  std::string_view stem = std::string_view(lowered).substr(0, lowered.find('.'));
  if (trim_stem) stem = trim_spaces(stem);
  if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return true;
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

// Everything after the last ".", in lower case; empty without a ".".
std::string lower_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return ascii_lower(name.substr(dot + 1));
}

}  // namespace

Result<void, std::string_view> check_file_name(std::string_view name) {
  if (!is_plain_name(name, kMaxFileName, false)) return fail(path_reason::kBadFileName);
  if (is_device_name(name, false)) return fail(path_reason::kDeviceName);
  const std::string extension = lower_extension(name);
  if (extension != "exe" && extension != "dll" && extension != "pack") {
    return fail(path_reason::kOnlyProgramFiles);
  }
  return {};
}

Result<void, std::string_view> check_tree_path(std::string_view path) {
  if (path.empty() || path.size() > kMaxTreePath) return fail(path_reason::kBadPath);

  std::array<std::string_view, kMaxSegments> segments;
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    // Tested before the store, so a thirteenth segment is refused rather than written past the
    // array.
    if (count == kMaxSegments) return fail(path_reason::kTooDeep);
    // For the last segment slash is npos, and substr clamps the huge length to the end. "a//b" or
    // a trailing "/" yields an empty segment, which is_plain_name refuses below.
    segments[count++] = path.substr(start, slash - start);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }

  for (std::size_t i = 0; i < count; ++i) {
    if (!is_plain_name(segments[i], kMaxSegment, true)) return fail(path_reason::kBadName);
    if (is_device_name(segments[i], true)) return fail(path_reason::kDeviceName);
  }

  const std::string extension = lower_extension(segments[count - 1]);
  // A deny-list, unlike the flat layout's allow-list: a file with another extension, or none,
  // passes.
  for (const std::string_view ending : kScriptEndings) {
    if (extension == ending) return fail(path_reason::kScriptEnding);
  }
  if (extension == "exe" && count > 1) return fail(path_reason::kExeOutsideRoot);
  return {};
}

}  // namespace quarnel
