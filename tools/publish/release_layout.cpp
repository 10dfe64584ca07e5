/*
 * Lists the source files, gives them digests and turns them into the JSON that the manifest
 * carries. The steps share one vector of files and must run in order: listing first, then
 * placeholder or real digests, then the JSON. The piece size must be the same in each step,
 * because it decides which files are split and is written beside their piece digests.
 */
#include "release_layout.h"

#include <algorithm>

#include "common/file_text.h"
#include "manifest/native_list.h"
#include "sha256/sha256_file.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

// As long as a SHA-256 digest in hex, 32 bytes at two digits each.
const std::string kZeroDigest(64, '0');

Result<void, std::string> add_file(const fs::path& src, const fs::directory_entry& entry,
                                   FileLayout layout, std::vector<SourceFile>& files) {
  std::error_code error;
  // Looks at the entry itself and does not follow a link, so a link to a regular file is refused
  // below instead of being published as its target.
  const fs::file_status status = entry.symlink_status(error);
  if (error) return fail(entry.path().string() + ": " + system_text(error));
  if (fs::is_directory(status)) {
    // In a tree the recursive iterator goes into the folder by itself, so only the files are
    // recorded and an empty folder leaves no trace in the release.
    if (layout == FileLayout::tree) return {};
    return fail(entry.path().string() +
                " is a folder; the main client's folder takes only the files directly in --src: "
                "put the folder's data into .pack files (--layout tree is for the Unity client)");
  }
  if (!fs::is_regular_file(status)) {
    return fail(entry.path().string() + " is not a regular file (links are not published)");
  }
  const std::uintmax_t size = entry.file_size(error);
  if (error) return fail(entry.path().string() + ": " + system_text(error));
  // The path is stored relative to src with "/" on every system, so the manifest does not depend
  // on where it was made. The digests stay empty until a later step.
  files.push_back(
      {entry.path().lexically_relative(src).generic_string(), entry.path(), size, {}, {}});
  return {};
}

// Serves both the flat and the recursive iterator; a default-constructed one marks the end for
// either.
template <class Iterator>
Result<std::vector<SourceFile>, std::string> walk(const fs::path& src, Iterator iterator,
                                                  FileLayout layout) {
  std::vector<SourceFile> files;
  std::error_code error;
  for (; iterator != Iterator(); iterator.increment(error)) {
    if (error) break;
    if (auto added = add_file(src, *iterator, layout, files); !added) return fail(added.error());
  }
  // Without this check a listing that broke off midway would be published as a smaller release.
  if (error) return fail("cannot list " + src.string() + ": " + system_text(error));
  // Directory order differs between systems and runs. Sorting gives equal folders equal lists,
  // which the comparison of a republished version relies on.
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

}  // namespace

Result<std::vector<SourceFile>, std::string> list_source_files(const fs::path& src,
                                                               FileLayout layout) {
  std::error_code error;
  if (!fs::is_directory(src, error)) return fail(src.string() + " is not a folder");
  if (layout == FileLayout::tree) {
    fs::recursive_directory_iterator iterator(src, error);
    if (error) return fail("cannot list " + src.string() + ": " + system_text(error));
    return walk(src, std::move(iterator), layout);
  }
  fs::directory_iterator iterator(src, error);
  if (error) return fail("cannot list " + src.string() + ": " + system_text(error));
  return walk(src, std::move(iterator), layout);
}

void set_placeholder_digests(std::vector<SourceFile>& files, std::uint64_t piece_size) {
  for (SourceFile& file : files) {
    file.sha256 = kZeroDigest;
    // A file exactly as large as the piece size is not split and gets no piece digests; one byte
    // more and it does.
    file.pieces.assign(file.size > piece_size ? piece_count(file.size, piece_size) : 0,
                       kZeroDigest);
  }
}

Result<void, std::string> hash_source_files(std::vector<SourceFile>& files,
                                            std::uint64_t piece_size) {
  for (SourceFile& file : files) {
    auto digests = sha256_file_pieces(file.source, piece_size);
    if (!digests)
      return fail("cannot read " + file.source.string() + ": " + system_text(digests.error()));
    // The count from the size at listing time must match what was read. A file that grew or shrank
    // across a piece boundary since then is refused, as its listed size would be wrong.
    if (digests->pieces.size() != piece_count(file.size, piece_size)) {
      return fail("cannot read " + file.source.string() + ": it changed while it was read");
    }
    file.sha256 = std::move(digests->whole);
    // Drops the placeholders first. For a file that is not split the list stays empty, since the
    // whole digest already covers it.
    file.pieces.clear();
    if (file.size > piece_size) file.pieces = std::move(digests->pieces);
  }
  return {};
}

// Called once with placeholders and again with real digests; the two objects have the same keys,
// so the early check covers the final shape.
Json native_object(const ReleaseCommand& release, const std::vector<SourceFile>& files) {
  Json list = Json::array();
  for (const SourceFile& file : files) {
    Json entry{{"path", file.path}, {"sha256", file.sha256}, {"size", file.size}};
    // Both keys appear together or not at all, so a reader that finds piece digests also finds the
    // size they were cut to.
    if (!file.pieces.empty()) {
      entry["chunk"] = release.piece_size;
      entry["chunks"] = file.pieces;
    }
    list.push_back(std::move(entry));
  }
  Json native{{"package", release.package},
              {"files_url", std::string(kFilesUrl)},
              {"game", release.game},
              {"files", std::move(list)}};
  // The optional keys are left out when they do not apply: a flat release has no "layout", and
  // "dev" is written only when true.
  if (release.layout == FileLayout::tree) native["layout"] = std::string(kTreeLayout);
  if (release.launcher) native["launcher"] = *release.launcher;
  if (release.dev) native["dev"] = true;
  return native;
}

}  // namespace quarnel::publish
