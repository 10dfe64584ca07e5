/*
 * Runs the publishing tool from the command line: the arguments are parsed into one command, and
 * main hands it to the function for its type, whose return value becomes the exit code. These
 * functions leave the work to the publishing modules and turn their results into text. Failures
 * end through refuse with exit code 1, and the verify and feed reports also end with 1 when they
 * hold problems. Prune is the one command here that may ask a question, and it does so before it
 * removes anything.
 */
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "common/file_text.h"
#include "common/text.h"
#include "feed/feed.h"
#include "feed_check.h"
#include "http_probe.h"
#include "keys.h"
#include "launcher_settings.h"
#include "net/curl_transport.h"
#include "promote.h"
#include "published_folder.h"
#include "release.h"
#include "release_history.h"
#include "served_verify.h"
#include "stored_files.h"
#include "verify.h"

namespace {

using namespace quarnel::publish;

// Returns the exit code as well as printing, so a caller can fail in one statement: return
// refuse(...).
int refuse(const std::string& message) {
  std::cerr << "quarnel-publish: " << message << "\n";
  return 1;
}

// The key is saved before its public half is printed, so a public key on standard output belongs
// to a private key already on disk. If the file exists, save_new fails and no public key is shown.
int run_keygen(const KeygenCommand& keygen) {
  const auto key = SigningKey::generate();
  if (!key) return refuse(key.error());
  if (auto saved = key->save_new(keygen.out); !saved) return refuse(saved.error());
  std::cout << public_key_hex(key.value()) << "\n";
  return 0;
}

// Derives the public half again from the private key file and prints it in the same form as
// keygen.
int run_pubkey(const PubkeyCommand& pubkey) {
  const auto key = SigningKey::load(pubkey.key);
  if (!key) return refuse(key.error());
  std::cout << public_key_hex(key.value()) << "\n";
  return 0;
}

int run_release(const ReleaseCommand& release) {
  const auto summary = publish_release(release);
  if (!summary) return refuse(summary.error());
  std::cout << summary.value() << "\n";
  return 0;
}

// Faults go to standard error and end with 1; advice goes to standard output and leaves the
// exit code at 0, as players do get a release that only draws advice.
int report_verify(const std::string& target, const VerifyReport& report) {
  // Both lists are printed before the outcome is decided, so advice still appears for a release
  // that has problems.
  for (const std::string& problem : report.problems) std::cerr << problem << "\n";
  for (const std::string& advice : report.advice) std::cout << "advice: " << advice << "\n";
  if (!report.problems.empty()) {
    std::cout << target << ": " << report.problems.size()
              << " problem(s); players would not get this release as published\n";
    return 1;
  }
  std::cout << target << ": version " << report.version << ", " << report.files << " files, "
            << report.bytes << " bytes: ";
  // The closing line claims only what was looked at. A folder has no response headers, so its line
  // names the signature and the files. For an address, the line without advice includes the
  // headers; with advice it leaves them out and counts the advice lines instead.
  if (!quarnel::publish::is_served_address(target)) {
    std::cout << "the signature and every file check out\n";
  } else if (report.advice.empty()) {
    std::cout << "the signature, the headers and " << report.fetched
              << " fetched piece(s) and file(s) check out\n";
  } else {
    std::cout << "the signature and " << report.fetched
              << " fetched piece(s) and file(s) check out; players get this release as "
                 "published, and the "
              << report.advice.size() << " line(s) of advice above would get it to them sooner "
              << "or faster\n";
  }
  if (report.handed_over > 0) {
    std::cout << report.handed_over
              << " earlier key(s) hand over to the signer: launchers that hold one of them follow "
                 "the handovers in keys/\n";
  }
  // Unlisted files are no fault: the exit code stays 0 and the line only points to prune.
  if (report.unlisted > 0) {
    std::cout << report.unlisted
              << " file(s) under native/ belong to no file of this release (prune removes "
                 "them)\n";
  }
  return 0;
}

// The target decides the way: a served address is probed through curl, anything else is taken as a
// folder and needs no curl. Both ways yield a VerifyReport, so the printing and the exit code are
// shared.
int run_verify(const VerifyCommand& verify) {
  if (!is_served_address(verify.target)) {
    return report_verify(verify.target, verify_folder(verify.target, verify.public_key));
  }
  const auto curl = HttpProbe::find_curl();
  if (!curl) return refuse(curl.error());
  const HttpProbe probe(curl.value());
  // The time is read once, in whole seconds since the epoch, and passed in, so the caller's clock
  // reading is the one the check receives.
  const auto now =
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
  return report_verify(verify.target,
                       verify_served(probe, verify.target, verify.public_key, verify.sample, now));
}

int run_promote(const PromoteCommand& promote) {
  const auto summary = promote_release(promote);
  if (!summary) return refuse(summary.error());
  std::cout << summary.value() << "\n";
  return 0;
}

// Gets the feed's text from a served address or a file, so that run_feed_check handles both alike.
quarnel::Result<std::string, std::string> feed_document(const std::string& source) {
  if (!is_served_address(source)) {
    // The bound is four times kMaxFeedBytes, so a file somewhat over that constant can still reach
    // check_feed.
    const auto text = quarnel::read_file_text(source, 4 * quarnel::kMaxFeedBytes);
    if (!text)
      return quarnel::fail("cannot read " + source + ": " + quarnel::system_text(text.error()));
    return text.value();
  }
  const auto curl = HttpProbe::find_curl();
  if (!curl) return quarnel::fail(curl.error());
  const HttpAnswer answer = HttpProbe(curl.value()).ask({source, false, std::nullopt, true});
  // Only 200 counts as success. Status 0 means there is no HTTP status to report, so the failure
  // text is used; otherwise the message carries the number, as in "HTTP 404".
  if (answer.status != 200) {
    return quarnel::fail(
        source + ": " +
        (answer.status == 0 ? answer.failure : "HTTP " + std::to_string(answer.status)) +
        "; the window would show the last feed it received");
  }
  return answer.body;
}

// The feed's document and its pictures travel separately: feed_document brings the text, and
// check_feed gets a CurlTransport for the pictures. A single problem is enough for exit code 1.
int run_feed_check(const FeedCheckCommand& check) {
  const auto document = feed_document(check.source);
  if (!document) return refuse(document.error());
  quarnel::CurlTransport pictures;
  const FeedReport report = check_feed(document.value(), pictures);
  for (const std::string& line : report.lines) std::cout << line << "\n";
  for (const std::string& problem : report.problems) std::cerr << problem << "\n";
  if (!report.problems.empty()) {
    std::cout << check.source << ": " << report.problems.size()
              << " problem(s); the window drops what they name\n";
    return 1;
  }
  std::cout << check.source << ": the window shows every entry\n";
  return 0;
}

int run_config(const ConfigCommand& config) {
  const auto summary = write_launcher_settings(config);
  if (!summary) return refuse(summary.error());
  // The summary already ends with a line break, so none is added.
  std::cout << summary.value();
  return 0;
}

// Only "yes" or "y" in either letter case agrees: "YES" does, while "yes " with a trailing blank
// or an empty line does not. End of input counts as no, and the line break printed then keeps the
// next message off the prompt's line.
bool confirmed(std::istream& in) {
  std::cout << "Remove them? Type yes to remove: " << std::flush;
  std::string answer;
  if (!std::getline(in, answer)) {
    std::cout << "\n";
    return false;
  }
  answer = quarnel::ascii_lower(answer);
  return answer == "yes" || answer == "y";
}

// Keeps the order given: versions 9 and 8 become "9, 8", and a single release gives just its
// number.
std::string versions_text(const std::vector<CurrentRelease>& releases) {
  std::string text;
  for (const CurrentRelease& release : releases) {
    text += (text.empty() ? "" : ", ") + std::to_string(release.version);
  }
  return text;
}

// Works from the history to the newest releases, from those to their file lists, and from the
// lists to the stored files that none of them names. The removal takes exactly the list that was
// printed.
int run_prune(const PruneCommand& prune) {
  const auto served = served_releases(prune.folder);
  if (!served) return refuse(served.error());
  // Without any release there would be no list to keep files by, so an empty history is refused
  // instead of treating the whole store as unlisted.
  if (served->empty()) {
    return refuse(manifest_path(prune.folder).string() +
                  " is missing; prune keeps what the manifest lists, so it needs one");
  }
  const std::vector<CurrentRelease> kept = newest_releases(served.value(), prune.keep);
  std::vector<const quarnel::NativePayload*> lists;
  // These pointers refer into kept, which must stay alive and unchanged until
  // unlisted_stored_files has returned.
  for (const CurrentRelease& release : kept) lists.push_back(&release.native);
  const auto unlisted = unlisted_stored_files(prune.folder, lists);
  if (!unlisted) return refuse(unlisted.error());
  const std::string versions = "version(s) " + versions_text(kept);
  // Asking to keep 5 when the history holds 2 is no error: the run goes on with those 2 and says
  // so here.
  if (kept.size() < prune.keep) {
    std::cout << "the history of " << prune.folder.string() << " knows only "
              << versions_text(served.value()) << "\n";
  }
  if (unlisted->empty()) {
    std::cout << "nothing to remove: every file under " << (prune.folder / "native").string()
              << " belongs to " << versions << "\n";
    return 0;
  }
  std::uint64_t bytes = 0;
  for (const StoredFile& file : unlisted.value()) {
    std::cout << file.path.generic_string() << "\n";
    bytes += file.size;
  }
  std::cout << unlisted->size() << " file(s), " << bytes << " bytes, belong to none of " << versions
            << ", the release(s) prune keeps: players of those never fetch them, only a download "
               "of an older release that is still under way could\n";
  // With --yes the question is skipped and standard input is not read. Declining returns 1, so a
  // script can tell it from a finished removal.
  if (!prune.yes && !confirmed(std::cin)) {
    std::cout << "nothing removed (--yes removes without asking)\n";
    return 1;
  }
  const auto removed = remove_stored_files(prune.folder, unlisted.value());
  if (!removed) return refuse(removed.error());
  std::cout << "removed " << removed.value() << " file(s)\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The first entry of argv is the program itself and is left out.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto command = parse_command_line(arguments);
  if (!command) {
    return refuse(command.error() + " (quarnel-publish --help shows the usage)");
  }
  return std::visit(
      [](const auto& chosen) -> int {
        using Chosen = std::decay_t<decltype(chosen)>;
        if constexpr (std::is_same_v<Chosen, HelpCommand>) {
          std::cout << usage_text();
          return 0;
        } else if constexpr (std::is_same_v<Chosen, KeygenCommand>) {
          return run_keygen(chosen);
        } else if constexpr (std::is_same_v<Chosen, PubkeyCommand>) {
          return run_pubkey(chosen);
        } else if constexpr (std::is_same_v<Chosen, ReleaseCommand>) {
          return run_release(chosen);
        } else if constexpr (std::is_same_v<Chosen, VerifyCommand>) {
          return run_verify(chosen);
        } else if constexpr (std::is_same_v<Chosen, ConfigCommand>) {
          return run_config(chosen);
        } else if constexpr (std::is_same_v<Chosen, PromoteCommand>) {
          return run_promote(chosen);
        } else if constexpr (std::is_same_v<Chosen, FeedCheckCommand>) {
          return run_feed_check(chosen);
        } else {
          // The last branch takes whatever type is left, which is meant to be PruneCommand. A new
          // command type needs its own branch above, or it is passed to run_prune.
          return run_prune(chosen);
        }
      },
      command.value());
}
