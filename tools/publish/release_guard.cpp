/*
 * Compares a release about to be published with the one its folder holds, and words the refusals
 * and the list of changes that people read. The two guards are independent: one looks at layout,
 * version and content and yields to --force, the other looks at the signing key and yields to
 * --rotate-key. Both pass when the folder holds no release. The comparison by path is for the
 * summary alone and refuses nothing.
 */
#include "release_guard.h"

#include <map>

namespace quarnel::publish {
namespace {

// Walks both file lists side by side, so they must be in the same order; the same files in another
// order count as other content. The sizes are compared first, which keeps the index valid for both
// lists.
bool same_content(const NativePayload& a, const NativePayload& b) {
  if (a.game != b.game || a.launcher != b.launcher || a.package != b.package || a.dev != b.dev ||
      a.files.size() != b.files.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.files.size(); ++i) {
    const FileEntry& x = a.files[i];
    const FileEntry& y = b.files[i];
    if (x.path != y.path || x.sha256 != y.sha256 || x.size != y.size) return false;
  }
  return true;
}

std::string layout_name(FileLayout layout) {
  return layout == FileLayout::tree ? "the Unity client's release (tree layout)"
                                    : "the main client's release (flat)";
}

std::string list_line(const char* label, const std::vector<std::string>& paths) {
  if (paths.empty()) return "";
  std::string line = std::string(label) + " (" + std::to_string(paths.size()) + "):";
  for (const std::string& path : paths) line += " " + path;
  return line + "\n";
}

}  // namespace

// Takes each matched path out of the old list, so what remains at the end was removed. Before a,
// b, c and after a, b with a new digest, d: a is unchanged, b changed, d added, c removed. Added
// and changed files keep the order of the new list, removed ones come sorted by path.
ReleaseChanges compare_releases(const std::vector<FileEntry>& before,
                                const std::vector<FileEntry>& after) {
  std::map<std::string, const FileEntry*> old_files;
  // The map points into `before`, which has to stay untouched until the loops are done.
  for (const FileEntry& entry : before) old_files[entry.path] = &entry;
  ReleaseChanges changes;
  for (const FileEntry& entry : after) {
    const auto found = old_files.find(entry.path);
    if (found == old_files.end()) {
      changes.added.push_back(entry.path);
      continue;
    }
    if (found->second->sha256 == entry.sha256) {
      ++changes.unchanged;
    } else {
      changes.changed.push_back(entry.path);
    }
    old_files.erase(found);
  }
  for (const auto& [path, entry] : old_files) changes.removed.push_back(path);
  return changes;
}

// The unchanged count is printed even when it is zero, and ends without a line break, so a caller
// that adds more text brings its own.
std::string changes_text(const ReleaseChanges& changes) {
  return list_line("added", changes.added) + list_line("changed", changes.changed) +
         list_line("removed", changes.removed) + "unchanged: " + std::to_string(changes.unchanged) +
         " files";
}

Result<void, std::string> check_against_current(const NextRelease& next,
                                                const std::optional<CurrentRelease>& current) {
  // --force skips the layout, version and content checks together.
  if (!current || next.force) return {};
  const std::string& folder = next.folder;
  // The layout comes first, because version numbers of two different clients say nothing about
  // each other.
  if (current->layout != next.layout) {
    return fail(folder + " holds " + layout_name(current->layout) + ", and this is " +
                layout_name(next.layout) +
                ": publish each client to its own folder (updates/live for the main client, "
                "updates/unity for the Unity client), or pass --force to replace it");
  }
  const std::string now = std::to_string(current->version);
  const std::string asked = std::to_string(next.version);
  // With version 7 in the folder, 6 is refused and the message proposes 8, the lowest number that
  // is free for other content.
  if (next.version < current->version) {
    return fail("--version " + asked + " is below version " + now + ", which " + folder +
                " holds now. Players who have version " + now +
                " would be told \"The server update (" + asked + ") is older than yours (" + now +
                "). Nothing was changed.\" and new players would install version " + asked +
                ". To go back to older files, publish them as version " +
                std::to_string(current->version + 1) + " or higher; --force publishes version " +
                asked + " anyway");
  }
  // Publishing the same version again is allowed when the content is equal, so a run can be
  // repeated. Without a list the question stays open, and the caller must ask again after hashing.
  if (next.version == current->version && next.list != nullptr &&
      !same_content(*next.list, current->native)) {
    return fail("version " + now + " is already published in " + folder +
                " with other content. Players who have it would get the new files under the "
                "same number, and the two builds could not be told apart: publish them as "
                "version " +
                std::to_string(current->version + 1) + ", or pass --force to replace version " +
                now);
  }
  return {};
}

Result<void, std::string> check_signing_key(const std::string& folder,
                                            const std::optional<CurrentRelease>& current,
                                            const std::string& key_hex, bool rotate) {
  // The keys are compared as hex text, so both must use lower case. A release whose signature did
  // not verify has no signer, and so no key to hold the new one against.
  if (!current || !current->signer || *current->signer == key_hex || rotate) return {};
  return fail(folder + "/manifest.json is signed by the key " + *current->signer +
              ", and this release would be signed by the key " + key_hex +
              ". Every installed launcher checks with the key in its launcher.json, so players "
              "would be told \"The update signature does not match. Nothing was installed.\" "
              "and never update again. Sign with the key that made " +
              current->signer->substr(0, 8) +
              "... (quarnel-publish pubkey --key FILE prints a key file's public key); to "
              "change keys on purpose, pass --rotate-key with --old-key and the private key "
              "of " +
              current->signer->substr(0, 8) +
              "..., which hands it over to the new key (docs/publishing.md, \"Rotating a "
              "key\")");
}

}  // namespace quarnel::publish
