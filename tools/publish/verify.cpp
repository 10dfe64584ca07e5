/*
 * Checks a published folder as a holder of a given key would receive it, and supplies the
 * signature checks that the served check uses too. verify_folder reads the manifest, tests the
 * signature for the given key and then for earlier keys, and hashes each listed file from disk.
 * Handover statements come through a HandoverFetch function, so the same logic works on a folder
 * or a server. Problems are gathered in the report and do not stop the run unless the manifest or
 * its list cannot be read.
 */
#include "verify.h"

#include <fstream>

#include "common/text.h"
#include "file_store.h"
#include "handovers.h"
#include "manifest/key_handover.h"
#include "manifest/manifest_envelope.h"
#include "manifest/manifest_payload.h"
#include "published_folder.h"
#include "sha256/sha256_file.h"
#include "stored_files.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

// The most that is read at once, so memory use does not grow with the size of a file.
constexpr std::size_t kReadBlock = 1048576;

constexpr const char* kRefusalText = "The update signature does not match. Nothing was installed.";

std::string hex_key(const Ed25519PublicKey& key) { return encode_hex(key.data(), key.size()); }

// Reads the stored copy once, hashing it whole and piece by piece.
void check_stored_file(const fs::path& folder, const FileEntry& entry,
                       std::vector<std::string>& problems) {
  const fs::path path = stored_file_path(folder, entry.sha256);
  const std::string name =
      path.lexically_relative(folder).generic_string() + " (" + entry.path + ")";
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    problems.push_back(name + ": missing");
    return;
  }
  // The size is compared before any reading, so a truncated or overlong copy is reported without
  // being hashed.
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size != entry.size) {
    problems.push_back(name + ": " + std::to_string(size) + " bytes, listed with " +
                       std::to_string(entry.size));
    return;
  }
  std::ifstream in(path, std::ios::binary);
  Sha256Hasher whole;
  std::vector<char> block(kReadBlock);
  const std::uint64_t piece_size = entry.chunk.value_or(0);
  std::size_t bad_pieces = 0;
  // A file that is not split still takes one pass, with its whole size as the single piece.
  for (std::size_t piece = 0; piece < std::max<std::size_t>(1, entry.chunks.size()); ++piece) {
    Sha256Hasher piece_hash;
    // The last piece is cut to what remains: size 10 with chunk 4 gives 4, 4 and 2 bytes.
    std::uint64_t left =
        entry.chunk ? std::min(piece_size, entry.size - piece * piece_size) : entry.size;
    while (left > 0 && in) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadBlock));
      in.read(block.data(), static_cast<std::streamsize>(want));
      // Both hashes take the count actually read, which may be less than was asked for at the end
      // of the file or on an error.
      whole.update(block.data(), static_cast<std::size_t>(in.gcount()));
      piece_hash.update(block.data(), static_cast<std::size_t>(in.gcount()));
      left -= static_cast<std::uint64_t>(in.gcount());
    }
    // The stream failed before the piece was complete. The hashes would cover only part of the
    // data, so they are not compared.
    if (left > 0) {
      problems.push_back(name + ": cannot be read");
      return;
    }
    if (entry.chunk && piece_hash.finish() != entry.chunks[piece]) {
      problems.push_back(name + ": piece " + std::to_string(piece + 1) + " of " +
                         std::to_string(entry.chunks.size()) +
                         " does not match its listed SHA-256");
      ++bad_pieces;
    }
  }
  // After a bad piece the whole hash would only repeat the finding. For an unsplit file this is
  // the only hash comparison, and an empty file is compared with the hash of no bytes.
  if (bad_pieces == 0 && whole.finish() != entry.sha256) {
    problems.push_back(name + ": does not match its listed SHA-256");
  }
}

}  // namespace

// Returns nothing when a holder of the key accepts the manifest, directly or through handovers,
// and otherwise the text of the problem. list_readable tells the caller whether the file list may
// still be used; handed_over is raised, never reset, so one counter can serve many keys.
std::optional<std::string> signature_problem(const PublishedManifest& manifest,
                                             const Ed25519PublicKey& key,
                                             const HandoverFetch& statements, bool& list_readable,
                                             std::size_t& handed_over) {
  const auto checked = check_manifest_from(manifest.text, key, manifest.layout, statements);
  list_readable = true;
  if (checked) {
    if (checked->links > 0) ++handed_over;
    return std::nullopt;
  }
  const UpdateError& error = checked.error().error;
  // Tested first, because a statement that cannot be fetched leaves the signature undecided. The
  // list stays readable.
  if (error.kind == UpdateError::Kind::Network || error.kind == UpdateError::Kind::Http) {
    return std::string(kHandoverFolder) + "/" + hex_key(key) + ".json: cannot be fetched (" +
           (error.kind == UpdateError::Kind::Http ? "HTTP " + std::to_string(error.status)
                                                  : error.text) +
           "); players who hold " + hex_key(key) + " cannot follow the key handover";
  }
  // What is left besides a bad signature is a refusal of the manifest itself, so its file list
  // must not be used.
  if (error.kind != UpdateError::Kind::BadSignature) {
    list_readable = false;
    return "manifest.json: the launcher refuses it: " + error.text;
  }
  // Asks for the key's own statement to tell two cases apart: a handover exists but does not lead
  // to the signer, or there is none and the envelope's key explains the mismatch.
  const auto first = statements(key);
  if (first && first.value()) {
    return "manifest.json: players who hold " + hex_key(key) +
           " cannot follow the key handover: " + checked.error().reason + "; they would see \"" +
           kRefusalText + "\"";
  }
  // The envelope is searched with care, as its key may be absent or not a string. Letter case is
  // levelled, so the same key in capitals is not called another key.
  const auto named = manifest.envelope.find("key");
  if (named != manifest.envelope.end() && named->is_string() &&
      ascii_lower(named->get<std::string>()) != hex_key(key)) {
    return "manifest.json: signed by another key (" + named->get<std::string>() + "), not by " +
           hex_key(key) + ", and no key handover from it (" + handover_path(key) +
           "); players would see \"" + kRefusalText + "\"";
  }
  return "manifest.json: the signature does not verify under " + hex_key(key) +
         " (changed after signing, or signed by another key); players would see \"" + kRefusalText +
         "\"";
}

void check_earlier_keys(const PublishedManifest& manifest, const Ed25519PublicKey& checked,
                        const std::vector<Ed25519PublicKey>& earlier,
                        const HandoverFetch& statements, VerifyReport& report) {
  for (const Ed25519PublicKey& key : earlier) {
    // The caller has already checked this key; a second pass would repeat its problem and count
    // its handover twice.
    if (key == checked) continue;
    // Needed for the call but not used afterwards: whether the files are checked was settled with
    // the caller's own key.
    bool list_readable = false;
    if (auto problem =
            signature_problem(manifest, key, statements, list_readable, report.handed_over)) {
      report.problems.push_back(*problem);
    }
  }
}

VerifyReport verify_folder(const fs::path& folder, const Ed25519PublicKey& key) {
  VerifyReport report;
  const auto manifest = read_published_manifest(folder);
  // Two failures share this branch: the manifest could not be read or parsed, or the result holds
  // no manifest because the file is missing.
  if (!manifest || !manifest.value()) {
    report.problems.push_back(manifest ? manifest_path(folder).string() + ": missing"
                                       : manifest.error());
    return report;
  }
  bool list_readable = false;
  const HandoverFetch statements = folder_handovers(folder);
  if (auto problem = signature_problem(*manifest.value(), key, statements, list_readable,
                                       report.handed_over)) {
    report.problems.push_back(*problem);
  }
  if (!list_readable) return report;
  check_earlier_keys(*manifest.value(), key, handed_over_keys(folder), statements, report);
  // With a foreign signature the files are still checked, from the list as it stands.
  const auto release = read_payload(manifest.value()->payload, manifest.value()->layout);
  if (!release || !release->native) {
    if (!release) report.problems.push_back("manifest.json: " + release.error().text);
    return report;
  }
  report.version = release->version;
  for (const FileEntry& entry : release->native->files) {
    ++report.files;
    report.bytes += entry.size;
    check_stored_file(folder, entry, report.problems);
  }
  const auto unlisted = unlisted_stored_files(folder, {&*release->native});
  // Unlisted files are only counted and never make the release a problem.
  report.unlisted = unlisted ? unlisted->size() : 0;
  return report;
}

}  // namespace quarnel::publish
