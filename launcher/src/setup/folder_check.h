#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/kinds.h"
#include "common/update_error.h"

namespace quarnel {

// What the setup window makes of the folder text.
enum class FolderVerdict {
  accepted,
  noted_network,        // allowed, with a warning
  noted_administrator,  // allowed, with a warning
  refused_other_files,
  refused_not_a_folder,
};

bool is_refused(FolderVerdict verdict);

// Judges the folder text (already trimmed): whether it can hold the game and whether it deserves
// a warning. Reads attributes and at most the first entry of one listing; writes nothing.
FolderVerdict check_install_folder(std::string_view folder_text);

// The size check's result as the window holds it.
struct SizePending {};
struct SizeDone {
  std::optional<std::uint64_t> total;  // absent when the manifest has no native file list
  // The key that signed the release: the built-in one, or where its handovers led.
  std::optional<std::array<std::uint8_t, 32>> signer = std::nullopt;
};
using SizeResult = std::variant<SizePending, SizeDone, UpdateError>;

// Room the game needs beyond its files.
inline constexpr std::uint64_t kInstallMargin = 268435456;  // 256 MiB

// The line under the folder field, and whether it keeps Install disabled.
struct FolderNote {
  std::string text;
  bool blocks = false;

  bool operator==(const FolderNote&) const = default;
};

using FreeSpaceFn = std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;

// The note for the folder text: the verdict's text for a refused or noted folder; otherwise
// what the size check found, compared with the free space of the folder's volume.
FolderNote folder_note(std::string_view folder_text, const SizeResult& size, Lang lang);
FolderNote folder_note(std::string_view folder_text, const SizeResult& size, Lang lang,
                       const FreeSpaceFn& free_space);

}  // namespace quarnel
