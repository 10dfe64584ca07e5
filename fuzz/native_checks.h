// The promises a NativePayload makes to its users, checked on whatever a fuzzer got accepted.
#pragma once

#include <cstdlib>
#include <set>
#include <string>

#include "common/text.h"
#include "manifest/native_list.h"
#include "manifest/path_rules.h"

namespace quarnel::fuzzing {

inline void require(bool condition) {
  if (!condition) std::abort();
}

// Capital hex digits are refused too, so equal digests have equal text.
inline bool is_lower_sha256(const std::string& text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

inline void check_entry(const FileEntry& entry, bool unity) {
  require(unity ? check_tree_path(entry.path).has_value()
                : check_file_name(entry.path).has_value());
  require(is_lower_sha256(entry.sha256));
  require(entry.size <= kMaxListedFileSize);
  // Piece hashes make sense only with a piece size; without one the list of them must be empty.
  if (!entry.chunk) {
    require(entry.chunks.empty());
    return;
  }
  require(*entry.chunk >= kMinPieceSize && *entry.chunk <= kMaxPieceSize);
  // An empty file may not be listed in pieces, and there must be exactly one hash per piece.
  require(entry.size > 0 && entry.chunks.size() == piece_count(entry.size, *entry.chunk));
  for (const std::string& hash : entry.chunks) require(is_lower_sha256(hash));
}

// Expects `lower_paths` in lower case already. "Game.EXE" is looked up as "game.exe", so it
// matches a file listed under any mix of cases.
inline bool names_listed_exe(const std::string& name, const std::set<std::string>& lower_paths) {
  return check_file_name(name).has_value() && ascii_lower(name).ends_with(".exe") &&
         lower_paths.contains(ascii_lower(name));
}

inline void check_native(const NativePayload& list, bool unity) {
  require(!list.files.empty() && list.files.size() <= (unity ? kMaxTreeFiles : kMaxFlatFiles));
  std::set<std::string> lower_paths;
  for (const FileEntry& entry : list.files) {
    check_entry(entry, unity);
    // insert reports false for a path already there, so "Data/A.bin" and "data/a.bin" count as
    // duplicates: they are one file where names ignore case.
    require(lower_paths.insert(ascii_lower(entry.path)).second);
  }
  if (unity) {
    require(!list.launcher);
    // No listed file may also be a folder of another: for "a/b/c.bin" the loop looks up "a" and
    // then "a/b".
    for (const std::string& path : lower_paths) {
      for (auto slash = path.find('/'); slash != std::string::npos;
           slash = path.find('/', slash + 1)) {
        require(!lower_paths.contains(path.substr(0, slash)));
      }
    }
  }
  require(names_listed_exe(list.game, lower_paths));
  // The launcher must be a different file from the game, also when the names differ only in case.
  if (list.launcher) {
    require(names_listed_exe(*list.launcher, lower_paths));
    require(ascii_lower(*list.launcher) != ascii_lower(list.game));
  }
}

}  // namespace quarnel::fuzzing
