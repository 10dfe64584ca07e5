#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/data_folder.h"
#include "manifest/native_list.h"

namespace quarnel {

// The piece hashes of one content: piece i covers the bytes from i * chunk on.
struct PieceHashes {
  std::uint64_t chunk = 0;
  std::vector<std::string> hashes;  // 64 lower-case hexadecimal digits each

  bool operator==(const PieceHashes&) const = default;
};

// The piece hashes of split files the launcher installed, by the SHA-256 of their whole
// content: with the hash cache they tell which pieces of an installed file a new version still
// shares, without reading it. Only a time saver: what they let through is verified again as
// part of the new file's whole hash.
using PieceHashStore = std::map<std::string, PieceHashes>;

// piecehashes.txt: per line the content's SHA-256, the piece size and the piece hashes joined by
// commas, separated by tabs. Lines of any other shape are skipped.
PieceHashStore parse_piece_hashes(std::string_view text);
std::string piece_hashes_text(const PieceHashStore& store);

// The store as last written; anything unreadable is an empty store.
PieceHashStore read_piece_hashes(const DataFolder& data);
// Replaces piecehashes.txt; a failure is dropped, as the store only saves time.
void write_piece_hashes(const DataFolder& data, const PieceHashStore& store);
// Replaces piecehashes.txt with the split files of `files`.
void write_piece_hashes(const DataFolder& data, const std::vector<FileEntry>& files);

}  // namespace quarnel
