/*
 * Checks a release over HTTP by asking a probe for the manifest, the key handover statements and
 * the stored files. The manifest comes first; once its list is readable, a HEAD request per file
 * fills a ServedFile list, and planned fetches then hash whole files or pieces. That list keeps
 * the order of the manifest's entries, which the fetch loop needs to find a file's state again.
 * Findings go into one VerifyReport, as problems or as advice where players are only slowed or
 * delayed. The signature checks are shared with the folder check.
 */
#include "served_verify.h"

#include "chunked/stage_paths.h"
#include "common/text.h"
#include "handovers.h"
#include "manifest/key_handover.h"
#include "manifest/manifest_address.h"
#include "manifest/manifest_payload.h"

namespace quarnel::publish {
namespace {

// A piece of a listed file to fetch, or the whole file when it is not split.
struct Fetch {
  // Points into the manifest's file list and does not own it, so that vector must outlive the
  // fetch and stay unchanged.
  const FileEntry* entry = nullptr;
  // Counted from zero, while messages add one: index 0 is reported as "piece 1".
  std::optional<std::size_t> piece;
};

struct ServedFile {
  const FileEntry* entry = nullptr;
  std::string url;
  std::string name;  // native/xx/SHA (path), as the folder check names it
  // Cleared when the HEAD request is not answered 200; the file is then never fetched, so its
  // absence is reported once and not again for each piece.
  bool present = true;
  // Set when a range request brings the whole file. The remaining pieces are then skipped, as each
  // would download and hash the same full file again.
  bool ranges_ignored = false;
};

constexpr std::uint64_t kLongCacheSeconds = 86400;

// Status 0 means that no HTTP answer arrived, so the probe's failure text takes the place of a
// code.
std::string answer_text(const HttpAnswer& answer) {
  return answer.status == 0 ? "no answer (" + answer.failure + ")"
                            : "HTTP " + std::to_string(answer.status);
}

// The max-age of a Cache-Control value, when it names one.
std::optional<std::uint64_t> max_age(const std::string& cache_control) {
  const std::size_t at = cache_control.find("max-age=");
  if (at == std::string::npos) return std::nullopt;
  // "max-age=" is 8 characters long, and the digits after it run up to the first other character:
  // "public, max-age=3600, immutable" yields 3600.
  std::size_t end = at + 8;
  while (end < cache_control.size() && cache_control[end] >= '0' && cache_control[end] <= '9') {
    ++end;
  }
  return parse_u64(cache_control.substr(at + 8, end - at - 8));
}

std::string shown_cache_control(const HttpAnswer& answer) {
  const std::string value = answer.header("cache-control");
  return value.empty() ? "without Cache-Control" : "with Cache-Control: " + value;
}

// Advice, not faults: a cache that keeps the manifest delays a release, it does not stop it.
void check_manifest_caching(const HttpProbe& probe, const std::string& url, const HttpAnswer& fresh,
                            std::vector<std::string>& advice) {
  const std::string cache_control = ascii_lower(fresh.header("cache-control"));
  // Either directive or a max-age of exactly 0 is enough. A header without max-age gives an empty
  // optional, which does not equal 0, so a missing Cache-Control still leads to advice.
  const bool uncached = cache_control.find("no-cache") != std::string::npos ||
                        cache_control.find("no-store") != std::string::npos ||
                        max_age(cache_control) == 0u;
  if (!uncached) {
    advice.push_back("manifest.json: served " + shown_cache_control(fresh) +
                     "; serve it with \"Cache-Control: no-cache\" so no cache keeps players on "
                     "an old release");
  }
  // An absent, unreadable or zero Age says nothing about a stored copy and is passed over; only a
  // positive age shows that a cache answered despite the new query.
  const auto age = parse_u64(fresh.header("age"));
  if (age && *age > 0) {
    advice.push_back("manifest.json: a cache answered a request with a new query from a copy " +
                     std::to_string(*age) +
                     " seconds old (Age header): it ignores the query, so players get a new "
                     "release only once that copy expires");
  }
  // The same address without the query, with the body kept for comparison. A failed answer gives
  // no advice here, because there is no second copy to compare.
  const HttpAnswer plain = probe.ask({url, false, std::nullopt, true});
  if (plain.status == 200 && plain.body != fresh.body) {
    advice.push_back(
        "manifest.json: the address without a query serves another copy than the one asked with "
        "a query: a cache in front of the server holds an old manifest");
  }
}

// Advice: without a long cache every player's download reaches the server itself.
void check_file_caching(const HttpAnswer& answer, std::vector<std::string>& advice) {
  const std::string cache_control = ascii_lower(answer.header("cache-control"));
  // Either "immutable" or a lifetime of at least a day counts as long: max-age=3600 brings advice,
  // max-age=86400 does not. A missing max-age counts as 0, and no-store overrides both signs
  // below.
  const bool long_lived = cache_control.find("immutable") != std::string::npos ||
                          max_age(cache_control).value_or(0) >= kLongCacheSeconds;
  if (!long_lived || cache_control.find("no-store") != std::string::npos) {
    advice.push_back("native/: files are served " + shown_cache_control(answer) +
                     "; they never change, so serve them with \"Cache-Control: public, "
                     "max-age=31536000, immutable\"");
  }
}

// Every piece, or `sample` of them spread evenly over the release.
std::vector<Fetch> planned_fetches(const std::vector<FileEntry>& files,
                                   std::optional<std::uint64_t> sample) {
  std::vector<Fetch> all;
  for (const FileEntry& entry : files) {
    // A file without pieces is one fetch and a split file is one per piece, so a sample counts
    // fetches, not files.
    if (entry.chunks.empty()) {
      all.push_back({&entry, std::nullopt});
      continue;
    }
    for (std::size_t piece = 0; piece < entry.chunks.size(); ++piece)
      all.push_back({&entry, piece});
  }
  // Without a sample, or with one as large as the plan, everything is fetched. This also keeps the
  // indexes chosen below distinct.
  if (!sample || *sample >= all.size()) return all;
  std::vector<Fetch> chosen;
  // Multiplying before dividing spreads the picks evenly: 4 out of 10 gives indexes 0, 2, 5 and 7.
  // A sample of 0 never enters the loop, so nothing is divided by zero.
  for (std::uint64_t i = 0; i < *sample; ++i) chosen.push_back(all[i * all.size() / *sample]);
  return chosen;
}

// Asks for one piece by its byte range and compares it with the manifest. It takes the file as
// non-const because an answer that ignores the range changes how the file's other pieces are
// treated.
void check_piece(const HttpProbe& probe, ServedFile& file, std::size_t piece,
                 VerifyReport& report) {
  std::vector<std::string>& problems = report.problems;
  const FileEntry& entry = *file.entry;
  const std::uint64_t first = piece * *entry.chunk;
  // The last piece may be shorter. With size 10 and chunk 4, piece index 2 starts at 8 and has 2
  // bytes; both ends of a range are inclusive, so bytes 8-9 are asked for.
  const std::uint64_t length = std::min(*entry.chunk, entry.size - first);
  const HttpAnswer answer =
      probe.ask({file.url, false, std::pair(first, first + length - 1), false});
  const std::string label = file.name + ": piece " + std::to_string(piece + 1) + " of " +
                            std::to_string(entry.chunks.size());
  if (answer.status == 200) {
    file.ranges_ignored = true;
    // Players still get the file, whole in one stream: advice, unless the bytes are wrong.
    report.advice.push_back(file.name + ": the server ignores byte ranges (asked for bytes " +
                            std::to_string(first) + "-" + std::to_string(first + length - 1) +
                            ", answered 200 with " + std::to_string(answer.bytes) +
                            " bytes): players download it whole and slowly, and cannot resume it");
    // The answer holds the full file, so it is measured against the file's own size and hash, not
    // those of the piece. This one comparison covers every piece that is skipped afterwards.
    if (answer.bytes != entry.size || answer.sha256 != entry.sha256) {
      problems.push_back(file.name + ": does not match its listed size and SHA-256");
    }
    return;
  }
  // Status, length and hash are tested in that order and the first mismatch ends the check, so an
  // error page is reported by its status and not as wrong bytes.
  if (answer.status != 206) {
    problems.push_back(label + ": " + answer_text(answer));
  } else if (answer.bytes != length) {
    problems.push_back(label + ": " + std::to_string(answer.bytes) + " bytes, the piece has " +
                       std::to_string(length));
  } else if (answer.sha256 != entry.chunks[piece]) {
    problems.push_back(label + " does not match its listed SHA-256");
  }
}

// Used for files that are not split. No range is sent, so 200 is the only status accepted, and
// again only the first mismatch is reported.
void check_whole(const HttpProbe& probe, const ServedFile& file,
                 std::vector<std::string>& problems) {
  const HttpAnswer answer = probe.ask({file.url, false, std::nullopt, false});
  if (answer.status != 200) {
    problems.push_back(file.name + ": " + answer_text(answer));
  } else if (answer.bytes != file.entry->size) {
    problems.push_back(file.name + ": " + std::to_string(answer.bytes) + " bytes, listed with " +
                       std::to_string(file.entry->size));
  } else if (answer.sha256 != file.entry->sha256) {
    problems.push_back(file.name + ": does not match its listed SHA-256");
  }
}

// A HEAD request for every file: there, and of the listed size.
std::vector<ServedFile> look_up_files(const HttpProbe& probe, const std::string& manifest_url,
                                      const std::vector<FileEntry>& files, VerifyReport& report) {
  std::vector<std::string>& problems = report.problems;
  std::vector<ServedFile> served;
  bool caching_checked = false;
  for (const FileEntry& entry : files) {
    // Takes a pointer to the entry in the caller's vector, not to a copy; the position of that
    // entry later leads back to this ServedFile.
    ServedFile file{&entry, file_address(manifest_url, entry.sha256), "", true, false};
    file.name =
        "native/" + entry.sha256.substr(0, 2) + "/" + entry.sha256 + " (" + entry.path + ")";
    const HttpAnswer answer = probe.ask({file.url, true, std::nullopt, false});
    // A HEAD answer without a readable Content-Length is no problem in itself. The size is then
    // checked only if the file, or a piece of it, is fetched.
    const auto length = parse_u64(answer.header("content-length"));
    if (answer.status != 200) {
      file.present = false;
      problems.push_back(
          file.name + ": " +
          (answer.status == 404 ? std::string("missing (HTTP 404)") : answer_text(answer)));
    } else if (length && *length != entry.size) {
      // The file still counts as present, so its planned fetches go ahead and can show which bytes
      // differ.
      problems.push_back(file.name + ": " + std::to_string(*length) + " bytes, listed with " +
                         std::to_string(entry.size));
    }
    // Only the first file answered with 200 is judged, so one server setting does not repeat the
    // same advice for each file in the release.
    if (answer.status == 200 && !caching_checked) {
      check_file_caching(answer, report.advice);
      caching_checked = true;
    }
    served.push_back(std::move(file));
  }
  return served;
}

// The statements as the launcher fetches them, beside the manifest.
HandoverFetch served_handovers(const HttpProbe& probe, const std::string& manifest_url) {
  // The probe is captured by reference and must outlive the returned function; the address is
  // copied, so it may go away.
  return [&probe, manifest_url](
             const Ed25519PublicKey& from) -> Result<std::optional<std::string>, UpdateError> {
    const HttpAnswer answer = probe.ask(
        {address_beside_manifest(manifest_url, handover_path(from)), false, std::nullopt, true});
    if (answer.status == 200) return std::optional<std::string>(answer.body);
    // Success with an empty optional means that no statement exists for this key. That must stay
    // apart from a failed fetch, because signature_problem words the two cases differently.
    if (answer.status == 404 || answer.status == 410) return std::optional<std::string>();
    // No answer becomes a network error and any other status an HTTP error, which
    // signature_problem reports as a statement that cannot be fetched.
    if (answer.status == 0) return fail(UpdateError::network(answer.failure));
    return fail(UpdateError::http(static_cast<std::uint16_t>(answer.status)));
  };
}

// The keys the served index lists; none when there is no index.
std::vector<Ed25519PublicKey> served_earlier_keys(const HttpProbe& probe,
                                                  const std::string& manifest_url) {
  const HttpAnswer answer =
      probe.ask({address_beside_manifest(manifest_url, std::string(kHandoverFolder) + "/" +
                                                           std::string(kHandoverIndexName)),
                 false, std::nullopt, true});
  // Any status but 200 gives no earlier keys, so the release is then checked for the given key
  // alone.
  return answer.status == 200 ? parse_handover_index(answer.body) : std::vector<Ed25519PublicKey>{};
}

}  // namespace

bool is_served_address(const std::string& target) {
  return target.starts_with("https://") || target.starts_with("http://");
}

std::string served_manifest_address(const std::string& address) {
  if (address.ends_with("/manifest.json")) return address;
  // Adds a slash only where one is lacking: "folder" and "folder/" both become
  // "folder/manifest.json".
  return (address.ends_with("/") ? address : address + "/") + "manifest.json";
}

VerifyReport verify_served(const HttpProbe& probe, const std::string& address,
                           const Ed25519PublicKey& key, std::optional<std::uint64_t> sample,
                           std::uint64_t now) {
  VerifyReport report;
  const std::string url = served_manifest_address(address);
  // The time makes the query new, so a cache that honours queries has no stored copy for it. Only
  // this request carries the query; the addresses of files and statements are built from the plain
  // one.
  const HttpAnswer fresh =
      probe.ask({url + "?t=" + std::to_string(now), false, std::nullopt, true});
  if (fresh.status != 200) {
    report.problems.push_back("manifest.json: " + answer_text(fresh) + " from " + url);
    return report;
  }
  check_manifest_caching(probe, url, fresh, report.advice);
  const auto manifest = parse_published_manifest(fresh.body, "manifest.json");
  if (!manifest) {
    report.problems.push_back(manifest.error() + "; the launcher refuses it");
    return report;
  }
  // A failed signature does not end the check; only an unreadable list does, since there are then
  // no entries to look up.
  bool list_readable = false;
  const HandoverFetch statements = served_handovers(probe, url);
  if (auto problem =
          signature_problem(manifest.value(), key, statements, list_readable, report.handed_over)) {
    report.problems.push_back(*problem);
  }
  if (!list_readable) return report;
  check_earlier_keys(manifest.value(), key, served_earlier_keys(probe, url), statements, report);
  const auto release = read_payload(manifest->payload, manifest->layout);
  if (!release || !release->native) return report;
  report.version = release->version;
  // Refers into the local release, which lives to the end of the function. The entry pointers in
  // the lookups and the planned fetches rely on that.
  const std::vector<FileEntry>& files = release->native->files;
  std::vector<ServedFile> served = look_up_files(probe, url, files, report);
  for (const FileEntry& entry : files) {
    ++report.files;
    report.bytes += entry.size;
  }
  for (const Fetch& fetch : planned_fetches(files, sample)) {
    // Subtracting the start of the list turns the entry pointer into its index. It fits because
    // look_up_files adds exactly one ServedFile per entry, in order.
    ServedFile& file = served[static_cast<std::size_t>(fetch.entry - files.data())];
    // Read afresh for each fetch, because check_piece may have set ranges_ignored on an earlier
    // piece of the same file. Skipped fetches are not counted as fetched.
    if (!file.present || file.ranges_ignored) continue;
    ++report.fetched;
    if (fetch.piece) {
      check_piece(probe, file, *fetch.piece, report);
    } else {
      check_whole(probe, file, report.problems);
    }
  }
  return report;
}

}  // namespace quarnel::publish
