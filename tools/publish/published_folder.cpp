/*
 * Reads the manifest of a published folder and gives it to the other commands as raw text with its
 * envelope or as a parsed release. The envelope is opened first, then the layout is taken from the
 * payload, because both the signature check and the payload reader need to be told the layout. A
 * missing file is passed up as an empty value, while an unreadable or malformed one is an error,
 * so callers can tell a first release from a broken one.
 */
#include "published_folder.h"

#include "common/file_text.h"
#include "common/text.h"
#include "manifest/manifest_envelope.h"
#include "manifest/manifest_payload.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

// Never fails: a payload that is not JSON, lacks a native object or names another layout counts as
// flat. Errors in the payload are left to read_payload.
FileLayout listed_layout(const std::string& payload) {
  const auto parsed = parse_json(payload);
  if (!parsed || !parsed->is_object()) return FileLayout::flat;
  const auto native = parsed->find("native");
  if (native == parsed->end() || !native->is_object()) return FileLayout::flat;
  const auto layout = native->find("layout");
  const bool tree = layout != native->end() && layout->is_string() && *layout == kTreeLayout;
  return tree ? FileLayout::tree : FileLayout::flat;
}

// Returns the key in lower case, and only if the manifest verifies under it. The key comes from
// the manifest itself, so the result tells who signed, not whether launchers accept that signer;
// callers compare it with the key they expect.
std::optional<std::string> signer_of(const PublishedManifest& manifest) {
  const auto named = manifest.envelope.find("key");
  if (named == manifest.envelope.end() || !named->is_string()) return std::nullopt;
  const std::string hex = ascii_lower(named->get<std::string>());
  const auto key = public_key_from_hex(hex);
  if (!key || !check_manifest(manifest.text, *key, manifest.layout)) return std::nullopt;
  return hex;
}

}  // namespace

fs::path manifest_path(const fs::path& folder) { return folder / "manifest.json"; }

Result<std::optional<PublishedManifest>, std::string> read_published_manifest(
    const fs::path& folder) {
  return read_manifest_file(manifest_path(folder));
}

// name is used only in messages, so text from any source can be parsed here.
Result<PublishedManifest, std::string> parse_published_manifest(std::string text,
                                                                const std::string& name) {
  auto envelope = parse_json(text);
  if (!envelope || !envelope->is_object()) return fail(name + " is not JSON");
  const auto payload = envelope->find("payload");
  if (payload == envelope->end() || !payload->is_string()) return fail(name + " has no payload");
  PublishedManifest manifest;
  // payload points into envelope, so the string is copied out before the envelope is moved below.
  manifest.payload = payload->get<std::string>();
  manifest.layout = listed_layout(manifest.payload);
  manifest.text = std::move(text);
  manifest.envelope = std::move(envelope).value();
  return manifest;
}

Result<std::optional<PublishedManifest>, std::string> read_manifest_file(const fs::path& path) {
  std::error_code error;
  // symlink_status does not follow links: a link whose target is gone is not taken for a missing
  // manifest but goes on to the read, which reports the error.
  if (!fs::exists(fs::symlink_status(path, error))) return std::optional<PublishedManifest>();
  const auto text = read_file_text(path, kMaxManifestBytes);
  if (!text) return fail("cannot read " + path.string() + ": " + system_text(text.error()));
  auto manifest = parse_published_manifest(text.value(), path.string());
  if (!manifest) return fail(manifest.error());
  return std::optional(std::move(manifest).value());
}

// Empty both for no release and for a release whose signature did not verify, so a caller cannot
// tell the two apart by this value.
std::optional<Ed25519PublicKey> signer_key(const std::optional<CurrentRelease>& release) {
  if (!release || !release->signer) return std::nullopt;
  return public_key_from_hex(*release->signer);
}

Result<std::optional<CurrentRelease>, std::string> read_release_file(const fs::path& path) {
  const auto manifest = read_manifest_file(path);
  if (!manifest) return fail(manifest.error());
  if (!manifest.value()) return std::optional<CurrentRelease>();
  const auto read = read_payload(manifest.value()->payload, manifest.value()->layout);
  // A payload can be readable and still carry no native list. Both cases are refused, but only a
  // failed read has a reason to add in brackets.
  if (!read || !read->native) {
    return fail(path.string() + " holds no file list the launcher reads" +
                (read ? std::string() : " (" + read.error().text + ")"));
  }
  // An unverified signature does not fail the read: the release is returned with an empty signer,
  // and the caller decides what that means.
  return std::optional(CurrentRelease{read->version, *read->native, manifest.value()->layout,
                                      signer_of(*manifest.value())});
}

Result<std::optional<CurrentRelease>, std::string> read_current_release(const fs::path& folder) {
  return read_release_file(manifest_path(folder));
}

}  // namespace quarnel::publish
