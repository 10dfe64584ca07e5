#include "handovers.h"

#include <algorithm>

#include "common/file_text.h"
#include "common/json.h"
#include "common/text.h"
#include "manifest/key_handover.h"
#include "platform/files/atomic_file.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

fs::path keys_folder(const fs::path& folder) { return folder / kHandoverFolder; }

Result<void, std::string> write_whole(const fs::path& target, const std::string& text) {
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error)
    return fail("cannot create " + target.parent_path().string() + ": " + system_text(error));
  const auto written = platform::replace_file_atomically(target, text);
  if (!written) {
    return fail("cannot write " + target.string() + ": " + system_text(written.error().error));
  }
  return {};
}

Result<void, std::string> write_index(const fs::path& folder) {
  Json keys = Json::array();
  for (const Ed25519PublicKey& key : handed_over_keys(folder)) keys.push_back(key_hex(key));
  return write_whole(
      keys_folder(folder) / kHandoverIndexName,
      dump_compact(Json{{"format", std::string(kHandoverIndexFormat)}, {"keys", keys}}) + "\n");
}

std::string short_key(const Ed25519PublicKey& key) { return key_hex(key).substr(0, 8) + "..."; }

}  // namespace

std::string key_hex(const Ed25519PublicKey& key) { return encode_hex(key.data(), key.size()); }

std::string signed_handover(const SigningKey& from, const SigningKey& to) {
  KeyHandover handover;
  handover.from = from.public_key();
  handover.to = to.public_key();
  const std::string message = handover_message(handover.from, handover.to);
  handover.from_signature = from.sign(message);
  handover.to_signature = to.sign(message);
  return handover_text(handover) + "\n";
}

std::vector<Ed25519PublicKey> handed_over_keys(const fs::path& folder) {
  std::vector<Ed25519PublicKey> keys;
  std::error_code error;
  for (fs::directory_iterator it(keys_folder(folder), error), end; !error && it != end;
       it.increment(error)) {
    const fs::path name = it->path().filename();
    if (name.extension() != ".json") continue;
    if (const auto key = public_key_from_hex(name.stem().string())) keys.push_back(*key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<Ed25519PublicKey> parse_handover_index(std::string_view text) {
  std::vector<Ed25519PublicKey> keys;
  const auto index = parse_json(text);
  if (!index || !index->is_object()) return keys;
  const auto listed = index->find("keys");
  if (listed == index->end() || !listed->is_array()) return keys;
  for (const Json& entry : *listed) {
    if (!entry.is_string()) continue;
    if (const auto key = public_key_from_hex(entry.get_ref<const std::string&>()))
      keys.push_back(*key);
  }
  return keys;
}

Result<void, std::string> store_handover(const fs::path& folder, const Ed25519PublicKey& from,
                                         const std::string& statement) {
  if (auto written = write_whole(folder / handover_path(from), statement); !written) {
    return written;
  }
  return write_index(folder);
}

Result<std::vector<std::string>, std::string> copy_handovers(const fs::path& from_folder,
                                                             const fs::path& to_folder) {
  std::vector<std::string> copied;
  for (const Ed25519PublicKey& key : handed_over_keys(from_folder)) {
    const std::string name = handover_path(key);
    const auto text = read_file_text(from_folder / name, kMaxHandoverBytes);
    if (!text) return fail("cannot read " + (from_folder / name).string());
    const auto there = read_file_text(to_folder / name, kMaxHandoverBytes);
    if (there && there.value() == text.value()) continue;
    if (auto written = write_whole(to_folder / name, text.value()); !written) {
      return fail(written.error());
    }
    copied.push_back(name);
  }
  if (!copied.empty()) {
    if (auto indexed = write_index(to_folder); !indexed) return fail(indexed.error());
  }
  return copied;
}

HandoverFetch folder_handovers(const fs::path& folder) {
  return [folder](const Ed25519PublicKey& from) -> Result<std::optional<std::string>, UpdateError> {
    const fs::path path = folder / handover_path(from);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) return std::optional<std::string>();
    // A statement past the launcher's bound is read as far as the bound, which it refuses.
    const auto text = read_file_text(path, kMaxHandoverBytes);
    if (!text) return std::optional<std::string>(std::string(kMaxHandoverBytes + 1, ' '));
    return std::optional<std::string>(text.value());
  };
}

std::string rotation_text(const Ed25519PublicKey& before, const Ed25519PublicKey& signer,
                          const std::string& manifest_text, FileLayout layout,
                          const HandoverFetch& statements) {
  const auto followed = check_manifest_from(manifest_text, before, layout, statements);
  if (followed) {
    return "key rotation: installed launchers that trust " + short_key(before) + " follow " +
           std::to_string(followed->links) + " handover(s) in " + std::string(kHandoverFolder) +
           "/ to " + short_key(signer) + " at their next update, install this release, and " +
           "trust only " + short_key(signer) + " from then on. Upload " +
           std::string(kHandoverFolder) + "/ together with native/, before manifest.json.";
  }
  return "key rotation without a handover (" + followed.error().reason +
         "): installed launchers that trust " + short_key(before) +
         " refuse this release with \"The update signature does not match. Nothing was "
         "installed.\" and stay on their version until the player installs again. Pass "
         "--old-key with the private key of " +
         short_key(before) + " to hand it over to " + short_key(signer) + ".";
}

}  // namespace quarnel::publish
