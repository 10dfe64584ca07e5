/*
 * Puts a staged launcher program in place of the current one and mends a replacement that stopped
 * halfway. Both apply_staged and repair_interrupted_replacement move the staged program only after
 * verify_staged has matched it with its hash file. The hash file is removed last, once the program
 * has moved. Failed moves come back in the result, while errors from removing files are ignored.
 */
#include "selfupdate/staged_launcher.h"

#include "common/file_text.h"
#include "common/text.h"
#include "common/utf8.h"
#include "platform/replace_program.h"
#include "selfupdate/hash/sha256_file.h"

namespace quarnel {
namespace {

std::filesystem::path with_extension(const std::filesystem::path& program, const char* extension) {
  std::filesystem::path path = program;
  path.replace_extension(extension);
  return path;
}

// Looks at the link itself, so a dangling link counts as present; a path whose status cannot be
// read counts as absent.
bool exists_at_all(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

void remove_quietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// The first run of characters that are not white space.
std::string_view first_word(std::string_view text) {
  text = trim(text);
  const auto code_points = decode_utf8_lossy(text);
  std::size_t length = 0;
  for (const char32_t c : code_points) {
    if (is_unicode_space(c)) break;
    length += encode_utf8({c}).size();
  }
  return text.substr(0, length);
}

}  // namespace

std::filesystem::path staged_program_path(const std::filesystem::path& program) {
  return with_extension(program, "new");
}

std::filesystem::path staged_hash_path(const std::filesystem::path& program) {
  // Appending keeps the first extension: P.exe gives P.new and then P.new.sha256, where
  // replace_extension would give P.sha256.
  std::filesystem::path path = staged_program_path(program);
  path += ".sha256";
  return path;
}

std::filesystem::path previous_program_path(const std::filesystem::path& program) {
  return with_extension(program, "old");
}

std::optional<std::string> verify_staged(const std::filesystem::path& program) {
  const auto text = read_file_text(staged_hash_path(program), 1 << 16);
  if (!text) return std::nullopt;
  // Only the first word counts, so a file name after the hash does no harm; lower case matches the
  // digits sha256_file returns.
  const std::string expected = ascii_lower(first_word(*text));
  if (!is_sha256_text(expected)) return std::nullopt;
  const auto actual = sha256_file(staged_program_path(program));
  if (!actual || *actual != expected) return std::nullopt;
  return expected;
}

std::filesystem::path program_named_by(const std::filesystem::path& running) {
  if (running.extension() != ".old") return running;
  return with_extension(running, "exe");
}

Repair repair_interrupted_replacement(const std::filesystem::path& program) {
  if (exists_at_all(program)) return Repair::Intact;
  std::error_code error;
  // A staged program that matches its hash is preferred; otherwise the previous program is moved
  // back.
  if (verify_staged(program)) {
    std::filesystem::rename(staged_program_path(program), program, error);
    if (error) return Repair::Failed;
    remove_quietly(staged_hash_path(program));
    return Repair::NewInPlace;
  }
  const auto previous = previous_program_path(program);
  // With neither program to move, the folder is left as it is and no failure is reported.
  if (!exists_at_all(previous)) return Repair::Intact;
  std::filesystem::rename(previous, program, error);
  return error ? Repair::Failed : Repair::PreviousBack;
}

ApplyOutcome apply_staged(const std::filesystem::path& program) {
  const auto staged_program = staged_program_path(program);
  const auto staged_hash = staged_hash_path(program);
  // Either file alone goes on to verify_staged, fails there and is cleared away, so half a stage
  // does not linger.
  if (!exists_at_all(staged_program) && !exists_at_all(staged_hash)) {
    return staged::NothingStaged{};
  }
  if (!verify_staged(program)) {
    remove_quietly(staged_program);
    remove_quietly(staged_hash);
    return staged::Refused{};
  }
  if (const auto failure =
          platform::replace_program(program, staged_program, previous_program_path(program))) {
    const char* what = failure->step == platform::ReplaceProgramFailure::Step::keep_previous
                           ? "cannot move the running program: "
                           : "cannot put the new program in place: ";
    return staged::Failed{what + system_text(failure->error)};
  }
  remove_quietly(staged_hash);
  return staged::InPlace{};
}

}  // namespace quarnel
