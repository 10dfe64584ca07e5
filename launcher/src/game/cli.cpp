/*
 * Runs one update and one game start from the command line, in that order, with status lines on
 * `out` and errors plus the live progress line on `err`. A failed update does not always end the
 * run: starts_after_failed_update decides whether the game already on disk may start. The progress
 * line is cleared before other text is printed, since both streams may show on the same terminal
 * and the text would land in the middle of it.
 */
#include "game/cli.h"

#include "game/client_update.h"
#include "game/play_decision.h"
#include "game/start_game.h"
#include "game/terminal_progress.h"
#include "text/error_text.h"
#include "text/interface_texts.h"

namespace quarnel {

int run_cli(const CliRun& run, Transport& transport, const Environment& environment,
            std::ostream& out, std::ostream& err) {
  // Worked out once: the run, the decision after a failure and the start all use them.
  const ClientTargets targets = client_targets(run.config, run.client);
  if (!targets.chosen) {
    err << error_text(UpdateError::config(std::string(kNoUnityAddress)), run.lang) << '\n';
    return 1;
  }
  std::optional<TerminalProgress> progress_line;
  if (run.progress_line) progress_line.emplace(err, run.lang, std::chrono::steady_clock::now);
  const auto print_status = [&](const UpdateProgress& message) {
    if (const auto* status = std::get_if<progress::Status>(&message)) {
      if (progress_line) progress_line->clear();
      out << activity_text(activity_of(status->code), run.lang) << '\n' << std::flush;
    } else if (const auto* waiting = std::get_if<progress::WaitingForFile>(&message)) {
      if (progress_line) progress_line->clear();
      out << waiting_for_file_text(waiting->path, run.lang) << '\n' << std::flush;
    } else if (progress_line) {
      progress_line->take(message);
    }
  };
  const auto outcome =
      update_for_client(targets, run.launcher_program, run.options, transport, print_status);
  if (progress_line) progress_line->clear();
  // A failed update sets this to 1 and it stays so even when the game then starts, which lets a
  // script notice the failure.
  int exit_code = 0;
  if (!outcome) {
    err << error_text(outcome.error(), run.lang) << '\n';
    exit_code = 1;
    // With no_start the decision is not even asked: the failure alone gives exit code 1.
    if (run.no_start || !starts_after_failed_update(outcome.error(), targets)) return 1;
  } else if (run.no_start) {
    return 0;
  }

  out << activity_text(Activity::StartingGame, run.lang) << '\n' << std::flush;
  // Null after a failed update, which makes the program and the ticket come from the client's own
  // target and its installed package.
  const UpdateOutcome* finished = outcome ? &*outcome : nullptr;
  const GameStart start = plan_game_start(targets, program_to_start(targets, finished), finished);
  const auto started = start_game(start.client, start.program, start.ticket, environment);
  if (!started) {
    err << error_text(started.error(), run.lang) << '\n';
    return 1;
  }
  return exit_code;
}

}  // namespace quarnel
