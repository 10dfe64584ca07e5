/*
 * Moves a new launcher program into place under P and puts a program back at P when an earlier
 * replacement was cut short. The only state is the files beside P, whose names are derived from P
 * alone, so a later start can go on from whatever a killed one left. Both the repair and the
 * replacement verify the stage before they use it. The repair belongs first: when P is missing it
 * uses up a valid stage, and the replacement then finds nothing staged.
 */
#include "selfupdate/staged_launcher.h"

#include "common/file_text.h"
#include "common/path_text.h"
#include "common/text.h"
#include "common/utf8.h"
#include "platform/files/file_holders.h"
#include "platform/files/file_moves.h"
#include "selfupdate/replace_program.h"
#include "sha256/sha256_file.h"

namespace quarnel {
namespace {

// Replaces the last extension rather than adding one: "QuarnelLauncher.exe" with "new" gives
// "QuarnelLauncher.new".
std::filesystem::path with_extension(const std::filesystem::path& program, const char* extension) {
  std::filesystem::path path = program;
  path.replace_extension(extension);
  return path;
}

// The status is that of the path itself, not of a link's target, so a dangling link counts as
// present.
bool exists_at_all(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

void remove_quietly(const std::filesystem::path& path) {
  static_cast<void>(platform::delete_path(path));
}

// "NAME is open in another program (holders): system text" when another program keeps the
// staged program from being moved, after the wait for it.
std::optional<std::string> staged_program_held(const std::filesystem::path& staged) {
  const auto freed = platform::wait_until_movable(
      staged, std::chrono::steady_clock::now() + platform::kHeldFileWait);
  // An error without `held` is passed over here; the move in replace_program tries the file again
  // and reports what it meets.
  if (!freed.error || !freed.held) return std::nullopt;
  std::string text = display_path(staged.filename()) + " is open in another program";
  if (const std::string holders = platform::holders_text(platform::file_holders(staged));
      !holders.empty()) {
    text += " (" + holders + ")";
  }
  return text + ": " + system_text(freed.error);
}

// The first run of characters that are not white space.
std::string_view first_word(std::string_view text) {
  text = trim(text);
  const auto code_points = decode_utf8_lossy(text);
  std::size_t length = 0;
  // The result is a view of the original bytes, so each code point is encoded again to count them:
  // two ASCII letters and one two-byte letter give a length of 4.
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
  std::filesystem::path path = staged_program_path(program);
  // Appended, not replaced: P.new becomes P.new.sha256.
  path += ".sha256";
  return path;
}

std::filesystem::path previous_program_path(const std::filesystem::path& program) {
  return with_extension(program, "old");
}

// A missing file, a malformed hash and a mismatch all give the same empty result, which is why
// apply_staged looks for the files itself before it calls a stage refused.
std::optional<std::string> verify_staged(const std::filesystem::path& program) {
  const auto text = read_file_text(staged_hash_path(program), 1 << 16);
  if (!text) return std::nullopt;
  const std::string expected = ascii_lower(first_word(*text));
  if (!is_sha256_text(expected)) return std::nullopt;
  const auto actual = sha256_file(staged_program_path(program));
  if (!actual || *actual != expected) return std::nullopt;
  return expected;
}

std::filesystem::path program_named_by(const std::filesystem::path& running) {
  // P.old no longer tells which extension P had, so ".exe" is put back by rule.
  if (running.extension() != ".old") return running;
  return with_extension(running, "exe");
}

Repair repair_interrupted_replacement(const std::filesystem::path& program) {
  if (exists_at_all(program)) return Repair::Intact;
  if (verify_staged(program)) {
    if (platform::move_path(staged_program_path(program), program)) return Repair::Failed;
    // Removed only after the move. A run killed in between leaves a hash without a program, which
    // apply_staged later clears away as an invalid stage.
    remove_quietly(staged_hash_path(program));
    return Repair::NewInPlace;
  }
  const auto previous = previous_program_path(program);
  if (!exists_at_all(previous)) return Repair::Intact;
  // move_path returns an error code, so a true value means the move failed.
  return platform::move_path(previous, program) ? Repair::Failed : Repair::PreviousBack;
}

ApplyOutcome apply_staged(const std::filesystem::path& program) {
  const auto staged_program = staged_program_path(program);
  const auto staged_hash = staged_hash_path(program);
  // One of the two files alone is still a stage: it goes on to verification, fails there and is
  // removed.
  if (!exists_at_all(staged_program) && !exists_at_all(staged_hash)) {
    return staged::NothingStaged{};
  }
  if (!verify_staged(program)) {
    remove_quietly(staged_program);
    remove_quietly(staged_hash);
    return staged::Refused{};
  }
  // Nothing is moved while the new program cannot be: the running one stays, staged files too.
  if (const auto held = staged_program_held(staged_program)) {
    return staged::Failed{"cannot put the new program in place: " + *held};
  }
  // When this fails the staged program and its hash both stay, so a later start can try again.
  if (const auto failure =
          replace_program(program, staged_program, previous_program_path(program))) {
    const char* what = failure->step == ReplaceProgramFailure::Step::keep_previous
                           ? "cannot move the running program: "
                           : "cannot put the new program in place: ";
    return staged::Failed{what + system_text(failure->error)};
  }
  remove_quietly(staged_hash);
  return staged::InPlace{};
}

}  // namespace quarnel
