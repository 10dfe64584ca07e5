#include "game/cli.h"

#include "game/client_update.h"
#include "game/start_game.h"
#include "game/terminal_progress.h"
#include "game/ticket.h"
#include "install/run_lock.h"
#include "text/error_text.h"
#include "text/interface_texts.h"

namespace quarnel {
namespace {

using Kind = UpdateError::Kind;

// Whether the game is started after a failed update.
bool starts_after_failure(const UpdateError& error, const CliRun& run) {
  if (run.no_start || is_folder_busy(error)) return false;
  switch (error.kind) {
    case Kind::RollbackFailed:
    case Kind::Config:
      return false;
    case Kind::NotPublished:
      return unity_client_installed(run.config);
    default:
      return true;
  }
}

std::optional<std::string> ticket_for(const CliRun& run, const ClientTarget& client,
                                      const Result<UpdateOutcome, UpdateError>& outcome) {
  if (run.client == ClientKind::unity) return std::nullopt;
  std::optional<std::uint64_t> package = outcome ? outcome->package : std::nullopt;
  if (!package) package = installed_package(client.folder);
  return package ? make_ticket(*package) : std::nullopt;
}

}  // namespace

int run_cli(const CliRun& run, Transport& transport, const Environment& environment,
            std::ostream& out, std::ostream& err) {
  const auto client = for_client(run.config, run.client);
  if (!client) {
    err << error_text(UpdateError::config(std::string(kNoUnityAddress)), run.lang) << '\n';
    return 1;
  }
  std::optional<TerminalProgress> progress_line;
  if (run.progress_line) progress_line.emplace(err, run.lang, std::chrono::steady_clock::now);
  const auto print_status = [&](const UpdateProgress& message) {
    if (const auto* status = std::get_if<progress::Status>(&message)) {
      if (progress_line) progress_line->clear();
      out << activity_text(static_cast<Activity>(status->code), run.lang) << '\n' << std::flush;
    } else if (progress_line) {
      progress_line->take(message);
    }
  };
  const auto outcome = update_for_client(run.config, run.client, run.launcher_program, run.options,
                                         transport, print_status);
  if (progress_line) progress_line->clear();
  int exit_code = 0;
  if (!outcome) {
    err << error_text(outcome.error(), run.lang) << '\n';
    exit_code = 1;
    if (!starts_after_failure(outcome.error(), run)) return 1;
  } else if (run.no_start) {
    return 0;
  }

  out << activity_text(Activity::StartingGame, run.lang) << '\n' << std::flush;
  const std::string program = outcome ? outcome->game : client->game;
  const auto started = start_game(*client, program, ticket_for(run, *client, outcome), environment);
  if (!started) {
    err << error_text(started.error(), run.lang) << '\n';
    return 1;
  }
  return exit_code;
}

}  // namespace quarnel
