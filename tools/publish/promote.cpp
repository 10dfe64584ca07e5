/*
 * Moves a finished release from a staging folder to the live one without signing anything again.
 * The staged manifest is read with its signer, the folder is verified under that key, and the live
 * release is read for the guards on version and key. Only after these checks does anything get
 * written, with the manifest last. The live folder is then verified, and the summary compares the
 * new release with the one read before the writing.
 */
#include "promote.h"

#include "common/text.h"
#include "file_store.h"
#include "handovers.h"
#include "published_folder.h"
#include "release_guard.h"
#include "verify.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

// The same staged release in three forms: the manifest text that is written out unchanged, its
// parsed content, and the signer's key as bytes for verifying and comparing.
struct Staged {
  PublishedManifest manifest;
  CurrentRelease release;
  Ed25519PublicKey key{};
};

Result<Staged, std::string> read_staged(const fs::path& staging) {
  const std::string name = manifest_path(staging).string();
  const auto manifest = read_published_manifest(staging);
  if (!manifest) return fail(manifest.error());
  // An absent manifest is a success with an empty value, not an error, so it needs its own refusal
  // here.
  if (!manifest.value()) return fail(name + " is missing: release into the staging folder first");
  const auto release = read_current_release(staging);
  if (!release) return fail(release.error());
  // The signer is empty when the signature does not check out under the key the manifest names;
  // there would then be no key to verify the folder with.
  if (!release.value()->signer) {
    return fail(name + " does not verify under the key it names: release it again");
  }
  Staged staged{*manifest.value(), *release.value()};
  // The signer was set only after public_key_from_hex accepted the same digits, so they decode
  // here: 64 digits give the 32 bytes of the key.
  const auto bytes = decode_hex(*staged.release.signer);
  std::copy(bytes->begin(), bytes->end(), staged.key.begin());
  return staged;
}

// The staged files as sources for the live store; each copy is checked against its SHA-256.
std::vector<SourceFile> staged_files(const fs::path& staging, const NativePayload& list) {
  std::vector<SourceFile> files;
  // Entries with the same SHA-256 point to the same stored file but stay separate sources, each
  // with its own path.
  for (const FileEntry& entry : list.files) {
    files.push_back(
        {entry.path, stored_file_path(staging, entry.sha256), entry.size, entry.sha256, {}});
  }
  return files;
}

// Each problem starts with a line break, so the text can follow a colon directly; without problems
// it is empty.
std::string problems_text(const VerifyReport& report) {
  std::string text;
  for (const std::string& problem : report.problems) text += "\n" + problem;
  return text;
}

}  // namespace

Result<std::string, std::string> promote_release(const PromoteCommand& promote) {
  const auto staged = read_staged(promote.staging);
  if (!staged) return fail(staged.error());
  const VerifyReport staged_check = verify_folder(promote.staging, staged->key);
  if (!staged_check.problems.empty()) {
    return fail(
        promote.staging.string() +
        " does not hold its release whole; nothing was promoted:" + problems_text(staged_check));
  }
  // An empty value means the live folder has no manifest yet; the guards and the summary below
  // handle that as a first release.
  const auto live = read_current_release(promote.live);
  if (!live) return fail(live.error());
  const CurrentRelease& next = staged->release;
  // guarded keeps a pointer into staged, so staged must outlive it.
  const NextRelease guarded{promote.live.string(), next.version, next.layout, promote.force,
                            &next.native};
  if (auto guard = check_against_current(guarded, live.value()); !guard) return fail(guard.error());
  // The key guard is separate from the version guard and has its own permission: promote.force
  // goes to the first, promote.rotate_key to this one.
  if (auto guard =
          check_signing_key(guarded.folder, live.value(), *next.signer, promote.rotate_key);
      !guard) {
    return fail(guard.error());
  }

  // Handovers and files first, manifest last: a player who fetches the new manifest finds every
  // file and the statements that lead to its key, and one still on the previous release keeps
  // finding its own.
  const auto handovers = copy_handovers(promote.staging, promote.live);
  if (!handovers) {
    return fail(handovers.error() + "; " + manifest_path(promote.live).string() +
                " was not changed");
  }
  if (auto stored = store_files(promote.live, staged_files(promote.staging, next.native));
      !stored) {
    return fail(stored.error() + "; " + manifest_path(promote.live).string() + " was not changed");
  }
  // The staged text is written as it stands, because the signature was made for that content.
  if (auto written = write_manifest(promote.live, staged->manifest.text, next.version); !written) {
    return fail(written.error());
  }
  // The new manifest is in place by now, so a failure here describes the live folder and undoes
  // nothing.
  const VerifyReport live_check = verify_folder(promote.live, staged->key);
  if (!live_check.problems.empty()) {
    return fail(promote.live.string() +
                " does not verify after the promotion:" + problems_text(live_check));
  }
  std::string summary = "promoted version " + std::to_string(next.version) + " from " +
                        promote.staging.string() + " to " + promote.live.string() + " (" +
                        std::to_string(live_check.files) + " files, " +
                        std::to_string(live_check.bytes) + " bytes";
  // live was read before the writing, so it still describes the previous release, as in "version 7
  // before" when 8 was promoted.
  summary += live.value() ? ", version " + std::to_string(live.value()->version) + " before)\n"
                          : ", the first release there)\n";
  for (const std::string& name : handovers.value()) summary += "copied " + name + "\n";
  summary += changes_text(compare_releases(
      live.value() ? live.value()->native.files : std::vector<FileEntry>{}, next.native.files));
  // Rotation advice is added only if the previous release had a verified signer and that key
  // differs from the staged one.
  if (const auto held = signer_key(live.value()); held && *held != staged->key) {
    summary += "\n" + rotation_text(*held, staged->key, staged->manifest.text, next.layout,
                                    folder_handovers(promote.live));
  }
  return summary;
}

}  // namespace quarnel::publish
