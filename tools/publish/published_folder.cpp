#include "published_folder.h"

#include "common/file_text.h"
#include "manifest/manifest_payload.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

FileLayout listed_layout(const std::string& payload) {
  const auto parsed = parse_json(payload);
  if (!parsed || !parsed->is_object()) return FileLayout::flat;
  const auto native = parsed->find("native");
  if (native == parsed->end() || !native->is_object()) return FileLayout::flat;
  const auto layout = native->find("layout");
  const bool tree = layout != native->end() && layout->is_string() && *layout == kTreeLayout;
  return tree ? FileLayout::tree : FileLayout::flat;
}

}  // namespace

fs::path manifest_path(const fs::path& folder) { return folder / "manifest.json"; }

Result<std::optional<PublishedManifest>, std::string> read_published_manifest(
    const fs::path& folder) {
  const fs::path path = manifest_path(folder);
  std::error_code error;
  if (!fs::exists(fs::symlink_status(path, error))) return std::optional<PublishedManifest>();
  const auto text = read_file_text(path, kMaxManifestBytes);
  if (!text) return fail("cannot read " + path.string() + ": " + system_text(text.error()));
  auto envelope = parse_json(text.value());
  if (!envelope || !envelope->is_object()) return fail(path.string() + " is not JSON");
  const auto payload = envelope->find("payload");
  if (payload == envelope->end() || !payload->is_string()) {
    return fail(path.string() + " has no payload");
  }
  PublishedManifest manifest;
  manifest.payload = payload->get<std::string>();
  manifest.layout = listed_layout(manifest.payload);
  manifest.text = text.value();
  manifest.envelope = std::move(envelope).value();
  return std::optional(std::move(manifest));
}

Result<std::optional<CurrentRelease>, std::string> read_current_release(const fs::path& folder) {
  const auto manifest = read_published_manifest(folder);
  if (!manifest) return fail(manifest.error());
  if (!manifest.value()) return std::optional<CurrentRelease>();
  const auto read = read_payload(manifest.value()->payload, manifest.value()->layout);
  if (!read || !read->native) {
    return fail(manifest_path(folder).string() + " holds no file list the launcher reads" +
                (read ? std::string() : " (" + read.error().text + ")"));
  }
  return std::optional(CurrentRelease{read->version, *read->native, manifest.value()->layout});
}

}  // namespace quarnel::publish
