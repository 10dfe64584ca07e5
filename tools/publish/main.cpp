#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "common/text.h"
#include "keys.h"
#include "launcher_settings.h"
#include "published_folder.h"
#include "release.h"
#include "stored_files.h"
#include "verify.h"

namespace {

using namespace quarnel::publish;

int refuse(const std::string& message) {
  std::cerr << "quarnel-publish: " << message << "\n";
  return 1;
}

std::string public_key_hex(const SigningKey& key) {
  const auto public_key = key.public_key();
  return quarnel::encode_hex(public_key.data(), public_key.size());
}

int run_keygen(const KeygenCommand& keygen) {
  const auto key = SigningKey::generate();
  if (!key) return refuse(key.error());
  if (auto saved = key->save_new(keygen.out); !saved) return refuse(saved.error());
  std::cout << public_key_hex(key.value()) << "\n";
  return 0;
}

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

int run_verify(const VerifyCommand& verify) {
  const VerifyReport report = verify_folder(verify.folder, verify.public_key);
  for (const std::string& problem : report.problems) std::cerr << problem << "\n";
  if (!report.problems.empty()) {
    std::cout << verify.folder.string() << ": " << report.problems.size()
              << " problem(s); players would not get this release\n";
    return 1;
  }
  std::cout << verify.folder.string() << ": version " << report.version << ", " << report.files
            << " files, " << report.bytes << " bytes: the signature and every file check out\n";
  if (report.unlisted > 0) {
    std::cout << report.unlisted
              << " file(s) under native/ belong to no file of this release (prune removes "
                 "them)\n";
  }
  return 0;
}

int run_config(const ConfigCommand& config) {
  const auto summary = write_launcher_settings(config);
  if (!summary) return refuse(summary.error());
  std::cout << summary.value();
  return 0;
}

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

int run_prune(const PruneCommand& prune) {
  const auto current = read_current_release(prune.folder);
  if (!current) return refuse(current.error());
  if (!current.value()) {
    return refuse(manifest_path(prune.folder).string() +
                  " is missing; prune keeps what the manifest lists, so it needs one");
  }
  const auto unlisted = unlisted_stored_files(prune.folder, current.value()->native);
  if (!unlisted) return refuse(unlisted.error());
  if (unlisted->empty()) {
    std::cout << "nothing to remove: every file under " << (prune.folder / "native").string()
              << " belongs to version " << current.value()->version << "\n";
    return 0;
  }
  std::uint64_t bytes = 0;
  for (const StoredFile& file : unlisted.value()) {
    std::cout << file.path.generic_string() << "\n";
    bytes += file.size;
  }
  std::cout << unlisted->size() << " file(s), " << bytes << " bytes, belong to no file of version "
            << current.value()->version
            << " (players still downloading an older release need them)\n";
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
        } else {
          return run_prune(chosen);
        }
      },
      command.value());
}
