/*
 * Turns a source folder into a signed release in stages: names and sizes first, then a trial read
 * of the list, the guards against the releases already in place, hashing, signing and storing. The
 * vector of source files is filled in place along the way: listing sets paths and sizes,
 * placeholders complete its shape, and hashing replaces them with real digests. The trial list and
 * the final one both pass through the launcher's reader and the folder guards, because some
 * questions can be answered only once the content is known. A failing stage returns its message at
 * once and the later ones do not run.
 */
#include "release.h"

#include "common/text.h"
#include "file_store.h"
#include "handovers.h"
#include "keys.h"
#include "manifest/native_list.h"
#include "published_folder.h"
#include "release_guard.h"
#include "release_layout.h"
#include "release_rules.h"
#include "signing.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

// Works on resolved paths, and --out may name a folder that does not exist yet. With outer /a/src,
// inner /a/src/out gives "out" and lies inside, while /a/out gives "../out" and does not. The
// folder itself gives "." and counts as inside too. An empty relative path means that none exists,
// as between two drives.
bool lies_inside(const fs::path& inner, const fs::path& outer) {
  std::error_code error;
  const fs::path a = fs::weakly_canonical(fs::absolute(inner, error), error);
  const fs::path b = fs::weakly_canonical(fs::absolute(outer, error), error);
  if (error) return false;
  const fs::path relative = a.lexically_relative(b);
  return !relative.empty() && *relative.begin() != "..";
}

// The launcher's own reader has the last word; its texts lose the prefix that only means
// something inside the launcher.
std::string launcher_refusal(std::string detail) {
  constexpr std::string_view kPrefix = "native: ";
  if (detail.starts_with(kPrefix)) detail.erase(0, kPrefix.size());
  return "the launcher would refuse this release: " + detail;
}

// Reads the same JSON that publish_release later signs, so a fault in the list shows up before a
// signature is made. It needs digests in every file, placeholders or real ones.
Result<NativePayload, std::string> read_as_launcher(const ReleaseCommand& release,
                                                    const std::vector<SourceFile>& files) {
  auto list = read_native(native_object(release, files), release.layout);
  if (!list) return fail(launcher_refusal(list.error()));
  return std::move(list).value();
}

// The current release of --out; one that cannot be read only stops a release without --force.
Result<std::optional<CurrentRelease>, std::string> current_release(const ReleaseCommand& release) {
  auto current = read_current_release(release.out);
  if (current) return current;
  // Under --force an unreadable manifest counts as no release: the guards have nothing to compare
  // with, and the summary lists every file as added.
  if (release.force) return std::optional<CurrentRelease>();
  return fail(current.error() + ": move it away, or pass --force to replace it");
}

// The live folder that a staging folder (--out) will be promoted to.
Result<std::optional<CurrentRelease>, std::string> live_release(const ReleaseCommand& release) {
  if (!release.live) return std::optional<CurrentRelease>();
  auto live = read_current_release(*release.live);
  // Unlike --out, a live folder that cannot be read stops the release even with --force, because
  // its signer tells which key players hold.
  if (!live) return fail(live.error() + " (--live)");
  return live;
}

// The version and key guards against --out, and against the live folder when --out stages.
Result<void, std::string> check_folders(const ReleaseCommand& release,
                                        const std::optional<CurrentRelease>& current,
                                        const std::optional<CurrentRelease>& live,
                                        const std::string& key_hex, const NativePayload* list) {
  // The list is null on the first call, before hashing, which leaves out the comparison of
  // content; the second call passes the real one.
  NextRelease next{release.out.string(), release.version, release.layout, release.force, list};
  if (auto guard = check_against_current(next, current); !guard) return guard;
  // --force lifts only the guard above. A changed key passes with --rotate-key alone, so forcing
  // an old version through cannot also swap the key unnoticed.
  if (auto guard = check_signing_key(next.folder, current, key_hex, release.rotate_key); !guard) {
    return guard;
  }
  if (!release.live) return {};
  // Only the folder's name changes here: the same version, layout and key must suit the live
  // folder as well as the staging one.
  next.folder = release.live->string();
  if (auto guard = check_against_current(next, live); !guard) return guard;
  return check_signing_key(next.folder, live, key_hex, release.rotate_key);
}

// The key installed launchers hold for this folder now: live's when --out stages for it.
std::optional<Ed25519PublicKey> players_key(const std::optional<CurrentRelease>& current,
                                            const std::optional<CurrentRelease>& live) {
  // A live folder without a release falls back to the one in --out. A live release without a
  // verified signer does not fall back, and gives no key.
  return signer_key(live ? live : current);
}

// The handover that --old-key makes, checked against the key players hold.
struct Handover {
  Ed25519PublicKey from{};
  std::string statement;
};

// Gives nothing without --old-key. Nothing is stored here, so the result can still be dropped by a
// later failure or a dry run.
Result<std::optional<Handover>, std::string> make_handover(
    const ReleaseCommand& release, const SigningKey& key,
    const std::optional<Ed25519PublicKey>& held) {
  if (!release.old_key) return std::optional<Handover>();
  const auto old_key = SigningKey::load(*release.old_key);
  if (!old_key) return fail(old_key.error() + " (--old-key)");
  const Ed25519PublicKey from = old_key->public_key();
  if (from == key.public_key()) {
    return fail(std::string("--old-key and --key are the same key; nothing to hand over"));
  }
  // A handover has to start at the key launchers hold, or they could not follow it. When that key
  // is unknown there is nothing to compare with.
  if (held && *held != from) {
    return fail("--old-key is the key " + key_hex(from) + ", but installed launchers hold " +
                key_hex(*held) +
                " (the signer of the folder's manifest.json); hand over from that key");
  }
  return std::optional(Handover{from, signed_handover(old_key.value(), key)});
}

// The folder's statements, with the new one in place of any it replaces.
HandoverFetch statements_with(const std::filesystem::path& out,
                              const std::optional<Handover>& next) {
  const HandoverFetch stored = folder_handovers(out);
  // The function keeps its own copies of the lookup and the handover, so it does not depend on the
  // arguments of this call staying alive.
  return [stored,
          next](const Ed25519PublicKey& from) -> Result<std::optional<std::string>, UpdateError> {
    // The new statement is answered from memory, so the rotation can be worked out before it is
    // stored, and also in a dry run, where it never is.
    if (next && next->from == from) return std::optional<std::string>(next->statement);
    return stored(from);
  };
}

std::string summary(const ReleaseCommand& release, const std::optional<CurrentRelease>& current,
                    const NativePayload& next) {
  std::uint64_t bytes = 0;
  // Counts the whole release, unchanged files included, not just what this run had to copy.
  for (const FileEntry& file : next.files) bytes += file.size;
  std::string text =
      release.dry_run
          ? "dry run, nothing written: " + manifest_path(release.out).string() + " would hold"
          : "wrote " + manifest_path(release.out).string() + ":";
  text += " version " + std::to_string(release.version) + ", " + std::to_string(next.files.size()) +
          " files, " + std::to_string(bytes) + " bytes";
  text += current ? " (version " + std::to_string(current->version) + " before)\n"
                  : " (the first release in this folder)\n";
  return text + changes_text(compare_releases(
                    current ? current->native.files : std::vector<FileEntry>{}, next.files));
}

}  // namespace

Result<std::string, std::string> publish_release(const ReleaseCommand& release) {
  // An output folder below the source would turn up in the next listing: published as content in
  // the tree layout, refused as a folder in the flat one.
  if (lies_inside(release.out, release.src)) {
    return fail(std::string("--out must not lie inside --src"));
  }
  const auto key = SigningKey::load(release.key);
  if (!key) return fail(key.error());

  auto files = list_source_files(release.src, release.layout);
  if (!files) return fail(files.error());
  if (auto rules = check_release_rules(release, files.value()); !rules) return fail(rules.error());
  // The list is checked with stand-in digests first, so a refused release reads no content.
  set_placeholder_digests(files.value(), release.piece_size);
  if (auto checked = read_as_launcher(release, files.value()); !checked) {
    return fail(checked.error());
  }
  const auto current = current_release(release);
  if (!current) return fail(current.error());
  const auto live = live_release(release);
  if (!live) return fail(live.error());
  const std::string key_hex = public_key_hex(key.value());
  // Refuses a wrong layout, key or lower version before the slow hashing. An equal version passes
  // for now, since its content is not known yet.
  if (auto guard = check_folders(release, current.value(), live.value(), key_hex, nullptr);
      !guard) {
    return fail(guard.error());
  }

  if (auto hashed = hash_source_files(files.value(), release.piece_size); !hashed) {
    return fail(hashed.error());
  }
  // The list has real digests from here on, so it is read again; this result feeds the second
  // guard and the summary.
  const auto next = read_as_launcher(release, files.value());
  if (!next) return fail(next.error());
  if (auto guard = check_folders(release, current.value(), live.value(), key_hex, &next.value());
      !guard) {
    return fail(guard.error());
  }

  const std::optional<Ed25519PublicKey> held = players_key(current.value(), live.value());
  const auto handover = make_handover(release, key.value(), held);
  if (!handover) return fail(handover.error());

  const std::string payload = payload_text(release.version, native_object(release, files.value()));
  const auto envelope = signed_envelope(key.value(), payload, release.layout);
  if (!envelope) return fail(launcher_refusal(envelope.error()));
  std::string rotation;
  // Worked out only when the signing key differs from the one players hold; otherwise the text
  // stays empty and the summary ends without it.
  if (held && *held != key->public_key()) {
    rotation = rotation_text(*held, key->public_key(), envelope.value(), release.layout,
                             statements_with(release.out, handover.value()));
  }

  if (!release.dry_run) {
    // The handover before the manifest that needs it.
    if (handover.value()) {
      if (auto stored =
              store_handover(release.out, handover.value()->from, handover.value()->statement);
          !stored) {
        return fail(stored.error());
      }
    }
    // Files first, manifest last: a server never lists a file it does not have yet.
    if (auto stored = store_files(release.out, files.value()); !stored) {
      return fail(stored.error());
    }
    if (auto written = write_manifest(release.out, envelope.value(), release.version); !written) {
      return fail(written.error());
    }
  }
  std::string text = summary(release, current.value(), next.value());
  if (!rotation.empty()) text += "\n" + rotation;
  return text;
}

}  // namespace quarnel::publish
