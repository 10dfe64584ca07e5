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
ApplyOutcome apply_staged(const std::filesystem::path& program);

}  // namespace quarnel
