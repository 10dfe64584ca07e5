/*
 * Checks a listed source folder against the launcher's limits using names and sizes alone, and
 * words each refusal so that the publisher knows what to rename, move or split. The checks run
 * from the general to the particular: the number of files, each file by itself, clashes between
 * files, then the programs named on the command line. Later checks build on earlier ones, and the
 * first failure ends the run. The layout selects the limits and the wording.
 */
#include "release_rules.h"

#include <cstdio>
#include <map>

#include "common/program_file.h"
#include "common/text.h"
#include "manifest/native_list.h"
#include "manifest/path_rules.h"
#include "suggestion.h"

namespace quarnel::publish {
namespace {

namespace reason = path_reason;

std::string in_quotes(const std::string& text) { return "\"" + text + "\""; }

// Turns the reason given by the path check into advice. A reason not singled out here gets the
// general naming rule at the end, so a new kind of reason needs its own branch to be explained
// properly.
std::string flat_rule(std::string_view why) {
  if (why == reason::kDeviceName) {
    return "CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 are device names on Windows, "
           "whatever the extension; rename it";
  }
  if (why == reason::kOnlyProgramFiles) {
    return "the main client's folder takes only .exe, .dll and .pack files; put other data "
           "into a .pack file";
  }
  return "a file name of the main client's folder has 1 to 64 characters, only letters A-Z "
         "and a-z, digits, \"-\", \".\" and \"_\", begins with a letter or digit and does not "
         "end in \".\"; rename it";
}

// Works like flat_rule, with the reasons that only folders bring: depth, total length and programs
// below the top.
std::string tree_rule(std::string_view why) {
  if (why == reason::kBadPath) {
    return "a path of the Unity client's tree is at most 240 bytes long; shorten its names";
  }
  if (why == reason::kTooDeep) {
    return "a path of the Unity client's tree has at most 12 parts (11 folders and the "
           "file); move it up";
  }
  if (why == reason::kDeviceName) {
    return "CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 are device names on Windows, "
           "whatever the extension; rename the folder or file";
  }
  if (why == reason::kScriptEnding) {
    return "the launcher never installs scripts or shortcuts (.bat .cmd .com .ps1 .vbs .msi "
           ".scr .lnk .hta .wsf .reg .cpl .pif .jar); leave it out";
  }
  if (why == reason::kExeOutsideRoot) {
    return "programs (.exe) may lie only directly in --src, not in a folder; move it up or "
           "leave it out";
  }
  return "every folder and file name of the tree has 1 to 96 characters, only letters A-Z and "
         "a-z, digits, spaces, \"-\", \".\" and \"_\", begins with a letter or digit and ends "
         "in neither a space nor \".\"; rename it";
}

Result<void, std::string> check_count(const ReleaseCommand& release, std::size_t count) {
  const std::string src = release.src.string();
  // An empty folder is refused before the limits, so the checks after this one have at least one
  // file.
  if (count == 0) return fail(src + " holds no files to publish");
  if (release.layout == FileLayout::flat && count > kMaxFlatFiles) {
    return fail(src + " holds " + std::to_string(count) +
                " files; the main client's folder takes at most " + std::to_string(kMaxFlatFiles) +
                ": join small files into .pack files");
  }
  if (release.layout == FileLayout::tree && count > kMaxTreeFiles) {
    return fail(src + " holds " + std::to_string(count) +
                " files; the Unity client's tree takes at most " + std::to_string(kMaxTreeFiles) +
                ": join small files into larger ones");
  }
  return {};
}

// The same layout must pick both the check and the wording, since each set of texts explains only
// the reasons of its own check.
Result<void, std::string> check_file(const ReleaseCommand& release, const SourceFile& file) {
  const auto rule =
      release.layout == FileLayout::tree ? check_tree_path(file.path) : check_file_name(file.path);
  if (!rule) {
    return fail(
        in_quotes(file.path) + ": " +
        (release.layout == FileLayout::tree ? tree_rule(rule.error()) : flat_rule(rule.error())));
  }
  // A file of exactly the limit is accepted.
  if (file.size > kMaxListedFileSize) {
    return fail(in_quotes(file.path) + " is " + bytes_text(file.size) +
                "; the launcher takes files of at most " + bytes_text(kMaxListedFileSize) +
                ": split it into several files");
  }
  return {};
}

// Names that Windows cannot hold apart: equal but for letter case, or a file whose name is
// also a folder of another path.
Result<void, std::string> check_case_collisions(const std::vector<SourceFile>& files) {
  // Maps each lowered path to its real spelling, so a message can show both names as they are on
  // disk. Lowering ASCII letters is enough because check_file has already confined names to them.
  std::map<std::string, std::string> by_lower;
  for (const SourceFile& file : files) {
    // "Data/a.pack" and "data/A.pack" both become "data/a.pack"; the second is not added, and `at`
    // points to the first.
    const auto [at, added] = by_lower.emplace(ascii_lower(file.path), file.path);
    if (!added) {
      return fail(in_quotes(at->second) + " and " + in_quotes(file.path) +
                  " differ only in letter case, which a Windows folder cannot hold apart; "
                  "rename one");
    }
  }
  // A second pass, because the map must hold every file first: the file that clashes with a folder
  // may come later in the list than the path through that folder.
  for (const SourceFile& file : files) {
    const std::string lowered = ascii_lower(file.path);
    // Tries each leading folder in turn: "a/b/c.pack" looks up "a" and then "a/b". A file "Data"
    // is thus found by "data/x.pack". Flat paths hold no slash and skip this loop.
    for (std::size_t slash = lowered.find('/'); slash != std::string::npos;
         slash = lowered.find('/', slash + 1)) {
      const auto folder = by_lower.find(lowered.substr(0, slash));
      if (folder != by_lower.end()) {
        return fail(in_quotes(folder->second) + " is a file, and " + in_quotes(file.path) +
                    " lies in a folder of the same name but for letter case, which Windows "
                    "cannot hold apart; rename one");
      }
    }
  }
  return {};
}

std::vector<std::string> top_level_programs(const std::vector<SourceFile>& files) {
  std::vector<std::string> programs;
  for (const SourceFile& file : files) {
    // A path without a slash lies directly in --src. Programs deeper down are left out, so they
    // are neither accepted nor suggested.
    if (file.path.find('/') == std::string::npos && names_a_program(file.path)) {
      programs.push_back(file.path);
    }
  }
  return programs;
}

// --game and --launcher must name, exactly, a program directly in --src.
Result<void, std::string> check_program(const std::string& option, const std::string& name,
                                        const ReleaseCommand& release,
                                        const std::vector<std::string>& programs) {
  const std::string src = release.src.string();
  for (const std::string& program : programs) {
    // Letter case counts: "game.exe" does not match "Game.exe", and ends in a suggestion or a list
    // of the programs instead.
    if (program == name) return {};
  }
  std::string text = option + " " + name + " is not an .exe directly in " + src;
  // One near match is offered alone; the full list is given only when nothing comes close.
  if (const auto match = closest_match(name, programs))
    return fail(text + "; did you mean " + *match + "?");
  if (programs.empty()) return fail(text + ", which holds no .exe");
  std::string list;
  for (const std::string& program : programs) list += (list.empty() ? "" : ", ") + program;
  return fail(text + "; the programs there are " + list);
}

Result<void, std::string> check_programs(const ReleaseCommand& release,
                                         const std::vector<SourceFile>& files) {
  const std::vector<std::string> programs = top_level_programs(files);
  // The game is required in both layouts and is checked first; the launcher is optional, and the
  // rest is skipped without it.
  if (auto game = check_program("--game", release.game, release, programs); !game) return game;
  if (!release.launcher) return {};
  if (release.layout == FileLayout::tree) {
    return fail(std::string(
        "--launcher is for the main client's flat release only: the Unity client's tree has "
        "no launcher program"));
  }
  // Compared without regard to case and ahead of the search, so "GAME.exe" beside "Game.exe" is
  // reported as the game itself and not as a missing file.
  if (ascii_lower(*release.launcher) == ascii_lower(release.game)) {
    return fail("--launcher " + *release.launcher +
                " names the game itself; it must be another .exe, the launcher program you ship");
  }
  return check_program("--launcher", *release.launcher, release, programs);
}

}  // namespace

// Gives the exact count beside a rounded one: 1610612736 becomes "1610612736 bytes (1.5 GiB)". The
// largest 64-bit value needs 17 characters in the buffer, well below its 32.
std::string bytes_text(std::uint64_t bytes) {
  char gib[32];
  std::snprintf(gib, sizeof gib, "%.1f GiB", static_cast<double>(bytes) / 1073741824.0);
  return std::to_string(bytes) + " bytes (" + gib + ")";
}

// Expects the list from list_source_files for the same layout and needs no digests, so it can run
// before any file is opened.
Result<void, std::string> check_release_rules(const ReleaseCommand& release,
                                              const std::vector<SourceFile>& files) {
  if (auto count = check_count(release, files.size()); !count) return count;
  for (const SourceFile& file : files) {
    if (auto checked = check_file(release, file); !checked) return checked;
  }
  // Must follow the check of each file, which settles what characters a name can hold.
  if (auto collisions = check_case_collisions(files); !collisions) return collisions;
  return check_programs(release, files);
}

}  // namespace quarnel::publish
