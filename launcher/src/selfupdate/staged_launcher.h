#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace quarnel {

// The three files beside the launcher program P: P.new (the staged program), P.new.sha256 (its
// SHA-256) and P.old (the program that ran before the last replacement).
std::filesystem::path staged_program_path(const std::filesystem::path& program);
std::filesystem::path staged_hash_path(const std::filesystem::path& program);
std::filesystem::path previous_program_path(const std::filesystem::path& program);

// The SHA-256 of the staged program when it matches the staged hash file; nothing otherwise.
std::optional<std::string> verify_staged(const std::filesystem::path& program);

namespace staged {
struct NothingStaged {};
struct Refused {};  // the stage was invalid and has been removed
struct InPlace {};  // the new program now stands at P
struct Failed {
  std::string message;
};
}  // namespace staged

using ApplyOutcome =
    std::variant<staged::NothingStaged, staged::Refused, staged::InPlace, staged::Failed>;

// Puts a valid staged program in place of the running one, keeping the running one as P.old.
// P itself is replaced in one step wherever the system allows it (see replace_program).
ApplyOutcome apply_staged(const std::filesystem::path& program);

// The program a start looks after: the running program itself, or, for a launcher started under
// its previous name P.old, the program P (a launcher's name ends in ".exe").
std::filesystem::path program_named_by(const std::filesystem::path& running);

enum class Repair {
  Intact,        // P stands (or there is nothing to bring back)
  NewInPlace,    // P was missing; the verified staged program now stands there
  PreviousBack,  // P was missing and no valid new program waits; P.old took its name again
  Failed,        // P is missing and could not be brought back
};

// A replacement killed between moving P aside and moving P.new in leaves no program at P. This
// puts one back: the staged program when it verifies, else the previous program.
Repair repair_interrupted_replacement(const std::filesystem::path& program);

}  // namespace quarnel
