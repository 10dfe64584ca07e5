/*
 * Keeps the SHA-256 of files as tab-separated text, so an unchanged file need not be hashed again.
 * Reading parses line by line into the map, and writing turns the map back into the same form and
 * replaces the file. A lookup trusts a hash only by its stamp, so an entry must be made with the
 * stamp of the very content that was hashed.
 */
#include "install/hash_cache.h"

#include <algorithm>
#include <vector>

#include "common/file_text.h"
#include "common/text.h"
#include "install/write_text_atomic.h"

namespace quarnel {
namespace {

using platform::Nanoseconds;

// An unsigned decimal up to 128 bits, with an optional leading "+".
std::optional<Nanoseconds> parse_u128(std::string_view text) {
  // One sign at most: "+5" is 5, while "+" and "++5" give nothing.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const Nanoseconds max = ~Nanoseconds{0};
  Nanoseconds value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<unsigned>(c - '0');
    // Tested before multiplying, as the product could wrap. If the maximum were 255, then after 25
    // the digit 5 passes (250 / 10 is 25) and the digit 6 is refused (249 / 10 is 24).
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::string u128_text(Nanoseconds value) {
  std::string digits;
  // Digits come out lowest first, hence the reverse below. The body runs at least once so that 0
  // becomes "0" and not an empty text, which parse_u128 refuses.
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) break;
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The rest after the last separator is a part even when empty. A text ending in a newline thus
  // gives one empty last line, which parse_line drops for its single field.
  parts.push_back(text.substr(start));
  return parts;
}

std::optional<std::pair<std::string, CacheEntry>> parse_line(std::string_view line) {
  const std::vector<std::string_view> fields = split(line, '\t');
  if (fields.size() != 4) return std::nullopt;
  const auto size = parse_u64(fields[1]);
  const auto modified = parse_u128(fields[2]);
  if (!size || !modified || !is_sha256_text(fields[3])) return std::nullopt;
  return std::pair{std::string(fields[0]), CacheEntry{*size, *modified, std::string(fields[3])}};
}

}  // namespace

HashCache parse_hash_cache(std::string_view text) {
  HashCache cache;
  for (std::string_view line : split(text, '\n')) {
    // With a "\r" left on, the hash would have 65 characters and the line would be skipped.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto entry = parse_line(line)) cache.insert_or_assign(entry->first, entry->second);
  }
  return cache;
}

std::string hash_cache_text(const HashCache& cache) {
  std::string text;
  for (const auto& [path, entry] : cache) {
    text += path;
    text += '\t';
    text += std::to_string(entry.size);
    text += '\t';
    text += u128_text(entry.modified);
    text += '\t';
    text += entry.sha256;
    text += '\n';
  }
  return text;
}

HashCache read_hash_cache(const DataFolder& data) {
  const auto text = read_file_text(data.hash_cache());
  if (!text) return {};
  return parse_hash_cache(*text);
}

Result<void, UpdateError> write_hash_cache(const DataFolder& data, const HashCache& cache) {
  return write_text_atomic(data.hash_cache(), hash_cache_text(cache));
}

std::optional<std::string> cached_sha256(const HashCache& cache, const std::string& path,
                                         const FileStamp& stamp) {
  const auto found = cache.find(path);
  if (found == cache.end()) return std::nullopt;
  const CacheEntry& entry = found->second;
  // Any difference counts, an older time included, since a replaced file can carry an earlier
  // time.
  if (entry.size != stamp.size || entry.modified != stamp.modified) return std::nullopt;
  return entry.sha256;
}

CacheEntry make_cache_entry(const FileStamp& stamp, std::string sha256) {
  return CacheEntry{stamp.size, stamp.modified, std::move(sha256)};
}

}  // namespace quarnel
