/*
 * Fills a font atlas from a cache file when that file was made from the same inputs, and by
 * rasterising otherwise. A miss hands the encoded atlas back to the caller, so no write happens
 * during the build; passing those bytes to store_atlas_file is a separate, later step.
 */
#include "window/cached_atlas.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "window/atlas_file.h"
#include "window/replacement_glyph.h"

namespace quarnel {
namespace {

// Far above any atlas the launcher's fonts make: a larger file is not one of ours.
constexpr std::uintmax_t kLargestFile = std::uintmax_t{256} << 20;

// The whole file in one read, its size known beforehand.
std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kLargestFile) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A file that shrank since its size was taken fails this read and counts as absent.
  if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  return bytes;
}

}  // namespace

bool build_atlas(ImFontAtlas& atlas) {
  if (!atlas.Build()) return false;
  make_replacement_glyph_the_fallback(atlas);
  return true;
}

CachedAtlasBuild build_atlas_cached(ImFontAtlas& atlas, const std::filesystem::path& file) {
  // Taken before the build, as the same key must both match the file and label the newly encoded
  // bytes.
  const std::uint64_t key = atlas_inputs_key(atlas);
  if (const std::optional<std::string> bytes = read_file(file);
      bytes && restore_atlas(atlas, *bytes, key)) {
    return {true, {}};
  }
  if (!build_atlas(atlas)) return {};
  return {false, encode_atlas(atlas, key)};
}

void store_atlas_file(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return;
  static_cast<void>(platform::replace_file_atomically(file, bytes));
}

}  // namespace quarnel
