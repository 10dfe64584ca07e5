/*
 * Turns the manifest's native object into a NativePayload, refusing the whole of it at the first
 * broken rule. read_native settles the layout first, because it decides the path rule, the file
 * limit and whether a launcher may be named. Each entry then goes through read_entry, which
 * records its lower-case path in a shared set. The folder, game and launcher checks look names up
 * in that set, so they must come after the loop over the files.
 */
#include "manifest/native_list.h"

#include <unordered_set>

#include "common/program_file.h"
#include "common/text.h"
#include "common/visible_text.h"
#include "manifest/json_member.h"
#include "manifest/path_rules.h"

namespace quarnel {

using manifest_json::member;
namespace {

using LowerPaths = std::unordered_set<std::string>;

// Returns a reference into the JSON value or to a static string, so the document must outlive the
// result.
const std::string& text_or_empty(const Json* value) {
  static const std::string kEmpty;
  return value != nullptr && value->is_string() ? value->get_ref<const std::string&>() : kEmpty;
}

bool holds_sha256_text(const Json* value) {
  return value != nullptr && value->is_string() &&
         is_sha256_text(value->get_ref<const std::string&>());
}

// Pieces are optional, but only as a pair: with neither member the entry has none, while one
// without the other is refused. entry.size must be set before the call.
Result<void, std::string> read_pieces(const Json& element, const std::string& path,
                                      FileEntry& entry) {
  const Json* chunk = member(element, "chunk");
  const Json* chunks = member(element, "chunks");
  if (chunk == nullptr && chunks == nullptr) return {};
  const auto piece_size = chunk != nullptr ? json_u64(*chunk, U64Rule::digits_only) : std::nullopt;
  if (!piece_size || *piece_size < kMinPieceSize || *piece_size > kMaxPieceSize) {
    return fail("native: bad chunk size for " + path);
  }
  if (chunks == nullptr || !chunks->is_array()) return fail("native: bad chunk list for " + path);
  // An empty file has no pieces, so it may not carry these members even with an empty array. For
  // other files the count must match the size exactly.
  if (entry.size == 0 || chunks->size() > kMaxPieces ||
      chunks->size() != piece_count(entry.size, *piece_size)) {
    return fail("native: wrong number of chunks for " + path);
  }
  entry.chunk = piece_size;
  entry.chunks.reserve(chunks->size());
  for (const Json& hash : *chunks) {
    if (!holds_sha256_text(&hash)) return fail("native: bad chunk hash for " + path);
    entry.chunks.push_back(hash.get<std::string>());
  }
  return {};
}

Result<FileEntry, std::string> read_entry(const Json& element, FileLayout layout,
                                          LowerPaths& seen) {
  FileEntry entry;
  entry.path = text_or_empty(member(element, "path"));
  const std::string& path = entry.path;
  const auto rule = layout == FileLayout::tree ? check_tree_path(path) : check_file_name(path);
  if (!rule) {
    // The refused path is shown through visible_text; later messages use it as it stands, since it
    // has passed the rule by then.
    return fail("native: refused path " + visible_text(path) + ": " + std::string(rule.error()));
  }
  // Windows file names ignore letter case by default, so "Data.bin" and "data.bin" would be one
  // file on disk; the second is refused.
  if (!seen.insert(ascii_lower(path)).second) return fail("native: duplicate path " + path);

  const Json* sha256 = member(element, "sha256");
  if (!holds_sha256_text(sha256)) return fail("native: bad sha256 for " + path);
  entry.sha256 = sha256->get<std::string>();

  const Json* size_value = member(element, "size");
  const auto size =
      size_value != nullptr ? json_u64(*size_value, U64Rule::digits_only) : std::nullopt;
  // A size of 0 is allowed; a missing or too large one is not.
  if (!size || *size > kMaxListedFileSize) return fail("native: bad size for " + path);
  entry.size = *size;

  if (auto pieces = read_pieces(element, path, entry); !pieces) return fail(pieces.error());
  return entry;
}

// In a tree no listed path may also be a folder of another listed path.
Result<void, std::string> check_no_file_is_a_folder(const LowerPaths& lower_paths,
                                                    const std::vector<FileEntry>& files) {
  // Looks up every leading folder: "a/b/c" is tested as "a" and then "a/b". The set is complete by
  // now, so the order of the entries does not matter.
  for (const FileEntry& file : files) {
    const std::string lowered = ascii_lower(file.path);
    for (std::size_t slash = lowered.find('/'); slash != std::string::npos;
         slash = lowered.find('/', slash + 1)) {
      if (lower_paths.contains(lowered.substr(0, slash))) {
        return fail("native: " + lowered + " is under a path that is also a file");
      }
    }
  }
  return {};
}

// The name must pass the flat file name rule even in a tree, name a program, and be listed in any
// letter case.
bool names_listed_exe(std::string_view name, const LowerPaths& lower_paths) {
  return check_file_name(name).has_value() && names_a_program(name) &&
         lower_paths.contains(ascii_lower(name));
}

}  // namespace

// `chunk` must not be 0. Rounds up without adding to `size` first, which could overflow: 10 bytes
// in pieces of 4 give 2 plus 1 for the remainder, so 3, while 8 bytes give 2.
std::uint64_t piece_count(std::uint64_t size, std::uint64_t chunk) {
  return size / chunk + (size % chunk != 0 ? 1 : 0);
}

Result<NativePayload, std::string> read_native(const Json& native, FileLayout layout) {
  const bool tree = layout == FileLayout::tree;
  if (!native.is_object()) return fail(std::string("native is not an object"));

  const Json* listed_layout = member(native, "layout");
  const bool layout_is_text = listed_layout != nullptr && listed_layout->is_string();
  // A tree must carry the tree tag and a flat list must carry no layout text, so a list made for
  // one layout is refused by the other.
  const bool layout_fits =
      tree ? layout_is_text && text_or_empty(listed_layout) == kTreeLayout : !layout_is_text;
  if (!layout_fits) return fail(std::string("native: the layout belongs to another client"));
  const std::size_t max_files = tree ? kMaxTreeFiles : kMaxFlatFiles;

  NativePayload payload;
  const Json* package = member(native, "package");
  const auto package_number =
      package != nullptr ? json_u64(*package, U64Rule::digits_only) : std::nullopt;
  if (!package_number) return fail(std::string("native: bad package"));
  payload.package = *package_number;

  const Json* files_url = member(native, "files_url");
  // The address must equal the built-in one, so even a signed list cannot name another.
  if (text_or_empty(files_url) != kFilesUrl) {
    return fail(std::string("native: bad files_url"));
  }

  const Json* files = member(native, "files");
  // The count is bounded before any memory is reserved for it.
  if (files == nullptr || !files->is_array() || files->empty() || files->size() > max_files) {
    return fail(std::string("native: bad file list"));
  }
  LowerPaths lower_paths;
  payload.files.reserve(files->size());
  for (const Json& element : *files) {
    auto entry = read_entry(element, layout, lower_paths);
    if (!entry) return fail(std::move(entry).error());
    payload.files.push_back(std::move(entry).value());
  }

  if (tree) {
    if (auto nested = check_no_file_is_a_folder(lower_paths, payload.files); !nested) {
      return fail(std::move(nested).error());
    }
    // Its mere presence is refused, whatever its value.
    if (member(native, "launcher") != nullptr) {
      return fail(std::string("native: this channel has no launcher entry"));
    }
  }

  // Keeps the spelling of this member, which may differ in letter case from the listed path.
  payload.game = text_or_empty(member(native, "game"));
  if (!names_listed_exe(payload.game, lower_paths)) {
    return fail(std::string("native: game is not an .exe of the file list"));
  }

  if (const Json* launcher = member(native, "launcher"); launcher != nullptr) {
    const std::string& name = text_or_empty(launcher);
    // Compared in lower case, so "App.exe" and "app.exe" cannot be game and launcher at once.
    if (!names_listed_exe(name, lower_paths) || ascii_lower(name) == ascii_lower(payload.game)) {
      return fail(std::string("native: launcher is not another .exe of the file list"));
    }
    payload.launcher = name;
  }

  if (const Json* dev = member(native, "dev"); dev != nullptr) {
    // The text "true" does not pass; without the member the payload keeps its default.
    if (!dev->is_boolean()) return fail(std::string("native: dev is not a boolean"));
    payload.dev = dev->get<bool>();
  }
  return payload;
}

}  // namespace quarnel
