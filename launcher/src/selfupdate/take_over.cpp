#include "selfupdate/take_over.h"

#include "selfupdate/relaunch.h"
#include "selfupdate/staged_launcher.h"

namespace quarnel {
namespace {

// Whether the program at `program` should take this run over: a staged launcher was put in
// place, or a program that a replacement cut short had left missing was brought back while this
// launcher runs under its previous name.
bool program_took_over(const std::filesystem::path& running, const std::filesystem::path& program) {
  const Repair repaired = repair_interrupted_replacement(program);
  const bool applied = std::holds_alternative<staged::InPlace>(apply_staged(program));
  return applied || (program != running &&
                     (repaired == Repair::NewInPlace || repaired == Repair::PreviousBack));
}

}  // namespace

std::optional<int> restart_into_staged(const std::filesystem::path& running,
                                       const std::vector<std::string>& args,
                                       const Environment& environment, bool wait) {
  const std::filesystem::path program = program_named_by(running);
  if (!program_took_over(running, program)) return std::nullopt;
  Environment restarted = environment;
  restarted.set("QUARNEL_LAUNCHER_RESTARTED", "1");
  const std::vector<std::string> arguments(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (!wait) {
    if (relaunch(program, arguments, restarted.variables())) return std::nullopt;
    return 0;
  }
  const auto ended = relaunch_and_wait(program, arguments, restarted.variables());
  if (!ended) return std::nullopt;
  return *ended;
}

}  // namespace quarnel
