#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "common/text.h"
#include "keys.h"
#include "release.h"

namespace {

using namespace quarnel::publish;

int refuse(const std::string& message) {
  std::cerr << "quarnel-publish: " << message << "\n";
  return 1;
}

int run_keygen(const KeygenCommand& keygen) {
  const auto key = SigningKey::generate();
  if (!key) return refuse(key.error());
  if (auto saved = key->save_new(keygen.out); !saved) return refuse(saved.error());
  const auto public_key = key->public_key();
  std::cout << quarnel::encode_hex(public_key.data(), public_key.size()) << "\n";
  return 0;
}

int run_release(const ReleaseCommand& release) {
  const auto summary = publish_release(release);
  if (!summary) return refuse(summary.error());
  std::cout << summary.value() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto command = parse_command_line(arguments);
  if (!command) {
    return refuse(command.error() + " (quarnel-publish --help shows the usage)");
  }
  if (std::holds_alternative<HelpCommand>(command.value())) {
    std::cout << usage_text();
    return 0;
  }
  if (const auto* keygen = std::get_if<KeygenCommand>(&command.value())) return run_keygen(*keygen);
  return run_release(std::get<ReleaseCommand>(command.value()));
}
