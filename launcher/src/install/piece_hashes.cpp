/*
 * Keeps piece hashes as tab-separated text, one line per content, and converts between that text,
 * the store and a manifest's file entries. Parsing drops a malformed line as a whole and goes on
 * with the next, so damage costs only the lines it touches.
 */
#include "install/piece_hashes.h"

#include "common/file_text.h"
#include "common/text.h"
#include "install/write_text_atomic.h"

namespace quarnel {
namespace {

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one. The parts are views
// into the text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<std::pair<std::string, PieceHashes>> parse_line(std::string_view line) {
  const std::vector<std::string_view> fields = split(line, '\t');
  if (fields.size() != 3 || !is_sha256_text(fields[0])) return std::nullopt;
  const auto chunk = parse_u64(fields[1]);
  if (!chunk || *chunk == 0) return std::nullopt;
  PieceHashes pieces{*chunk, {}};
  for (const std::string_view hash : split(fields[2], ',')) {
    // One bad hash rejects the line: leaving it out would shift every later hash to the wrong
    // offset.
    if (!is_sha256_text(hash)) return std::nullopt;
    pieces.hashes.emplace_back(hash);
  }
  return std::pair{std::string(fields[0]), std::move(pieces)};
}

}  // namespace

PieceHashStore parse_piece_hashes(std::string_view text) {
  PieceHashStore store;
  for (std::string_view line : split(text, '\n')) {
    // When a SHA-256 occurs twice, the later line wins. The empty part after the final newline
    // fails the field count and adds nothing.
    if (auto entry = parse_line(line)) store.insert_or_assign(entry->first, entry->second);
  }
  return store;
}

std::string piece_hashes_text(const PieceHashStore& store) {
  std::string text;
  for (const auto& [sha, pieces] : store) {
    text += sha + '\t' + std::to_string(pieces.chunk) + '\t';
    for (std::size_t i = 0; i < pieces.hashes.size(); ++i) {
      if (i > 0) text += ',';
      text += pieces.hashes[i];
    }
    text += '\n';
  }
  return text;
}

PieceHashStore read_piece_hashes(const DataFolder& data) {
  const auto text = read_file_text(data.piece_hashes());
  return text ? parse_piece_hashes(*text) : PieceHashStore{};
}

void write_piece_hashes(const DataFolder& data, const PieceHashStore& store) {
  ignore_error(write_text_atomic(data.piece_hashes(), piece_hashes_text(store)));
}

void write_piece_hashes(const DataFolder& data, const std::vector<FileEntry>& files) {
  PieceHashStore store;
  for (const FileEntry& entry : files) {
    // Without a piece size or hashes there is nothing to compare, and a line with an empty hash
    // field would be skipped on reading.
    if (entry.chunk && !entry.chunks.empty()) {
      store.insert_or_assign(entry.sha256, PieceHashes{*entry.chunk, entry.chunks});
    }
  }
  write_piece_hashes(data, store);
}

}  // namespace quarnel
