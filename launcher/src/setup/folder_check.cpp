/*
 * Judges a folder text first by its wording, under Windows path rules, and then by what lies on
 * the disk. The note starts from that verdict, and only an accepted folder goes on to the size
 * check's result and the free space. A network or administrator warning therefore takes the place
 * of the size line. Nothing is kept between calls, so each answer reflects the disk at that
 * moment.
 */
#include "setup/folder_check.h"

#include "common/path_text.h"
#include "common/text.h"
#include "config/data_folder.h"
#include "config/launcher_config.h"
#include "platform/files/disk_space.h"
#include "text/error_text.h"
#include "text/formatters.h"
#include "text/setup_texts.h"

namespace quarnel {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }
bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool starts_with_two_separators(std::string_view text) {
  return text.size() >= 2 && is_separator(text[0]) && is_separator(text[1]);
}

// Drive and double-separator forms are recognised from the text alone, so they count on every
// system. Other forms follow the platform: "/games" is absolute on POSIX systems but not on
// Windows, where it lacks a drive.
bool is_absolute_text(std::string_view text) {
  if (text.size() >= 3 && is_ascii_letter(text[0]) && text[1] == ':') return true;
  if (starts_with_two_separators(text)) return true;
  return path_from_text(text).is_absolute();
}

// Separators as backslashes, ASCII letters lowered, trailing backslashes dropped.
std::string comparison_form(std::string_view text) {
  // For comparisons only, never for opening files: "C:/Games//" becomes "c:\games", and "/"
  // becomes empty.
  std::string form = ascii_lower(text);
  for (char& c : form) {
    if (c == '/') c = '\\';
  }
  while (!form.empty() && form.back() == '\\') form.pop_back();
  return form;
}

// Whether anything lies below the root of the text under Windows rules (a drive, a share
// "\\server\share", a "\\?\" prefix with its drive or share), or below "/".
bool has_parent_folder(std::string_view text) {
  std::size_t at = 0;
  const auto skip_separators = [&] {
    while (at < text.size() && is_separator(text[at])) ++at;
  };
  // Also swallows the separators after the component, so `at` ends on the next component or at the
  // end of the text.
  const auto next_component = [&] {
    const std::size_t start = at;
    while (at < text.size() && !is_separator(text[at])) ++at;
    const std::string_view component = text.substr(start, at - start);
    skip_separators();
    return component;
  };
  // In "\\server\share\Games" the server and the share are skipped and "Games" remains, so the
  // answer is yes; "\\server\share" leaves nothing.
  if (starts_with_two_separators(text)) {
    at = 2;
    const std::string_view first = next_component();
    if (first == "?" || first == ".") {
      // This call uses up a component whatever it is: the drive in "\\?\C:\Games", or "UNC", after
      // which the server and the share are still to be skipped.
      if (ascii_lower(next_component()) == "unc") {
        next_component();
        next_component();
      }
    } else {
      next_component();  // the share
    }
  } else if (text.size() >= 2 && is_ascii_letter(text[0]) && text[1] == ':') {
    at = 2;
  }
  skip_separators();
  // "C:\Games" stops at "Games" and gives true; "C:\" and "/" are used up and give false.
  return at < text.size();
}

// Follows links, so a link to a folder counts as a folder.
bool names_a_non_folder(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) return false;  // cannot be examined: counts as missing
  return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// An existing folder may take the game when it is empty or holds an earlier installation.
bool folder_may_take_the_game(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_regular_file(folder / kConfigFileName, error)) return true;
  // Looks at the entry itself, so a data folder that is a dangling link still marks an earlier
  // installation.
  if (std::filesystem::exists(std::filesystem::symlink_status(DataFolder(folder).path(), error))) {
    return true;
  }
  std::filesystem::directory_iterator listing(folder, error);
  if (error) return false;
  // A default iterator is the end, so equality means there was no first entry. The rest of a large
  // folder is never walked.
  return listing == std::filesystem::directory_iterator();
}

std::string_view verdict_text(FolderVerdict verdict, Lang lang) {
  switch (verdict) {
    case FolderVerdict::noted_network:
      return setup_text(SetupText::NetworkFolder, lang);
    case FolderVerdict::noted_administrator:
      return setup_text(SetupText::NeedsAdmin, lang);
    case FolderVerdict::refused_other_files:
      return setup_text(SetupText::FolderNotEmpty, lang);
    case FolderVerdict::refused_not_a_folder:
      return setup_text(SetupText::NotARealFolder, lang);
    case FolderVerdict::accepted:
      break;
  }
  return {};
}

// The folder itself or its nearest existing ancestor folder.
std::optional<std::filesystem::path> nearest_existing_folder(std::filesystem::path path) {
  // The target often does not exist yet, so the walk goes up: for "C:\Games\Quarnel" on a drive
  // with neither folder it ends at "C:\".
  while (true) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return path;
    std::filesystem::path parent = path.parent_path();
    // A root is its own parent and a relative path runs out to an empty one; without this test the
    // loop would not end.
    if (parent.empty() || parent == path) return std::nullopt;
    path = std::move(parent);
  }
}

std::string size_line(std::uint64_t needed, std::uint64_t free, Lang lang) {
  if (lang == Lang::en) {
    return "Needs " + size_text(needed, lang) + ". Free in the folder: " + size_text(free, lang) +
           ".";
  }
  return "Precisa de " + size_text(needed, lang) + ". Livre na pasta: " + size_text(free, lang) +
         ".";
}

FolderNote room_note(std::string_view folder_text, std::uint64_t total, Lang lang,
                     const FreeSpaceFn& free_space) {
  const auto folder = nearest_existing_folder(path_from_text(folder_text));
  if (!folder) return {};
  const auto free = free_space(*folder);
  // Unknown free space gives an empty note that does not block.
  if (!free) return {};
  // Stops at the maximum instead of wrapping round to a small number. A total of 1073741824 bytes
  // needs 1342177280 with the margin; exactly that much free space is enough.
  const std::uint64_t needed =
      total > UINT64_MAX - kInstallMargin ? UINT64_MAX : total + kInstallMargin;
  if (*free < needed) return {error_text(UpdateError::no_space(needed, *free), lang), true};
  return {size_line(needed, *free, lang), false};
}

}  // namespace

bool is_refused(FolderVerdict verdict) {
  return verdict == FolderVerdict::refused_other_files ||
         verdict == FolderVerdict::refused_not_a_folder;
}

FolderVerdict check_install_folder(std::string_view folder_text) {
  // A line break or other control character in the folder's name would follow every path of the
  // game into files and command lines; no real folder needs one.
  if (folder_text.empty() || has_ascii_control(folder_text) || !is_absolute_text(folder_text)) {
    return FolderVerdict::refused_not_a_folder;
  }
  // The comparison form serves the name tests; the path used on the disk comes from the unchanged
  // text.
  const std::string form = comparison_form(folder_text);
  // Refuses roots and the system folders themselves: "C:\" shortens to "c:", and "C:\Windows\"
  // ends in "\windows". The endings do not match a folder further down, such as
  // "C:\Windows\Games".
  if (form.empty() || (form.size() == 2 && form[1] == ':') || !has_parent_folder(folder_text) ||
      form.ends_with("\\windows") || form.ends_with("\\system32")) {
    return FolderVerdict::refused_not_a_folder;
  }
  const std::filesystem::path folder = path_from_text(folder_text);
  if (names_a_non_folder(folder)) return FolderVerdict::refused_not_a_folder;
  std::error_code error;
  // A folder that does not exist yet passes, because the install creates it.
  if (std::filesystem::is_directory(folder, error) && !folder_may_take_the_game(folder)) {
    return FolderVerdict::refused_other_files;
  }
  // Warnings come after every refusal, so a share that holds other files is refused rather than
  // noted.
  if (starts_with_two_separators(folder_text)) return FolderVerdict::noted_network;
  // Matches anywhere in the path, so "C:\Program Files (x86)\Quarnel" is noted too.
  if (form.find("\\program files") != std::string::npos) {
    return FolderVerdict::noted_administrator;
  }
  return FolderVerdict::accepted;
}

FolderNote folder_note(std::string_view folder_text, const SizeResult& size, Lang lang) {
  return folder_note(folder_text, size, lang, [](const std::filesystem::path& folder) {
    return platform::free_disk_space(folder);
  });
}

FolderNote folder_note(std::string_view folder_text, const SizeResult& size, Lang lang,
                       const FreeSpaceFn& free_space) {
  const FolderVerdict verdict = check_install_folder(folder_text);
  // Ends here for warnings as well: their text is shown without blocking, and the size result is
  // not looked at.
  if (verdict != FolderVerdict::accepted) {
    return {std::string(verdict_text(verdict, lang)), is_refused(verdict)};
  }
  if (std::holds_alternative<SizePending>(size)) {
    return {std::string(setup_text(SetupText::CheckingSize, lang)), false};
  }
  // A failed size check blocks, while a pending one above does not.
  if (const auto* failure = std::get_if<UpdateError>(&size)) {
    return {error_text(*failure, lang), true};
  }
  // Cannot throw: the other two alternatives have already returned.
  const auto& done = std::get<SizeDone>(size);
  if (!done.total) return {};
  return room_note(folder_text, *done.total, lang, free_space);
}

}  // namespace quarnel
