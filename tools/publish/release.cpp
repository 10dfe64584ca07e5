#include "release.h"

#include "common/file_text.h"
#include "file_store.h"
#include "keys.h"
#include "manifest/native_list.h"
#include "release_layout.h"
#include "signing.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

bool lies_inside(const fs::path& inner, const fs::path& outer) {
  std::error_code error;
  const fs::path a = fs::weakly_canonical(fs::absolute(inner, error), error);
  const fs::path b = fs::weakly_canonical(fs::absolute(outer, error), error);
  if (error) return false;
  const fs::path relative = a.lexically_relative(b);
  return !relative.empty() && *relative.begin() != "..";
}

Result<void, std::string> refused_by_launcher(const ReleaseCommand& release,
                                              const std::vector<SourceFile>& files) {
  const auto list = read_native(native_object(release, files), release.tree);
  if (!list) return fail("the launcher would refuse this release: " + list.error());
  return {};
}

}  // namespace

Result<std::string, std::string> publish_release(const ReleaseCommand& release) {
  if (lies_inside(release.out, release.src)) {
    return fail(std::string("--out must not lie inside --src"));
  }
  const auto key = SigningKey::load(release.key);
  if (!key) return fail(key.error());

  auto files = list_source_files(release.src, release.tree);
  if (!files) return fail(files.error());
  // The list is checked with stand-in digests first, so a refused release reads no content.
  set_placeholder_digests(files.value(), release.piece_size);
  if (auto checked = refused_by_launcher(release, files.value()); !checked)
    return fail(checked.error());
  if (auto hashed = hash_source_files(files.value(), release.piece_size); !hashed) {
    return fail(hashed.error());
  }

  const std::string payload = payload_text(release.version, native_object(release, files.value()));
  const auto envelope = signed_envelope(key.value(), payload, release.tree);
  if (!envelope) return fail("the launcher would refuse this release: " + envelope.error());

  if (auto stored = store_files(release.out, files.value()); !stored) return fail(stored.error());
  if (auto written = write_manifest(release.out, envelope.value()); !written) {
    return fail(written.error());
  }
  std::uint64_t bytes = 0;
  for (const SourceFile& file : files.value()) bytes += file.size;
  return "wrote " + (release.out / "manifest.json").string() + ": version " +
         std::to_string(release.version) + ", " + std::to_string(files->size()) + " files, " +
         std::to_string(bytes) + " bytes";
}

}  // namespace quarnel::publish
