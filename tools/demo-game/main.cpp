// The stand-in for the game. It checks the start ticket the launcher handed it and writes down
// what it received (ticket verdict, arguments, working folder) to demo-game-report.txt beside
// itself and to standard output, so people and end-to-end tests can see how it was started.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/file_text.h"
#include "common/path_text.h"
#include "game/ticket.h"
#include "platform/files/atomic_file.h"
#include "platform/process/program_arguments.h"
#include "platform/process/program_path.h"

namespace {

constexpr const char* kReportName = "demo-game-report.txt";

std::string ticket_line(const std::optional<std::string>& ticket) {
  if (!ticket) return "ticket: missing";
  const auto package =
      quarnel::check_ticket(*ticket, quarnel::system_unix_seconds(), quarnel::builtin_ticket_key());
  if (!package) {
    return "ticket: invalid (" + std::string(quarnel::ticket_fault_name(package.error())) + ")";
  }
  return "ticket: valid package=" + std::to_string(*package);
}

// Control characters are written as \xNN so that every argument stays on its own line.
std::string printable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::filesystem::path own_folder(const char* argv0) {
  if (const auto program = quarnel::platform::program_path()) return program->parent_path();
  std::error_code error;
  return std::filesystem::absolute(argv0, error).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  const auto environment = quarnel::platform::process_environment();
  const auto found = environment.find(std::string(quarnel::kTicketVariable));
  // An empty value counts as no ticket: the launcher never sets one, and on Windows an empty
  // variable cannot be told from an absent one.
  const std::optional<std::string> ticket = found == environment.end() || found->second.empty()
                                                ? std::nullopt
                                                : std::optional(found->second);

  std::string report = ticket_line(ticket) + "\n";
  const std::vector<std::string> arguments = quarnel::platform::program_arguments(argc, argv);
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    report += "arg: " + printable(arguments[i]) + "\n";
  }
  std::error_code error;
  const std::filesystem::path working_folder = std::filesystem::current_path(error);
  report += "folder: " + printable(error ? "?" : quarnel::display_path(working_folder)) + "\n";

  std::cout << report << std::flush;
  const std::filesystem::path report_path = own_folder(argv[0]) / kReportName;
  const auto written = quarnel::platform::replace_file_atomically(report_path, report);
  if (!written) {
    std::cerr << quarnel::display_path(report_path) << ": "
              << quarnel::system_text(written.error().error) << "\n";
    return 1;
  }
  return 0;
}
