// Checks a studio's launcher.json template for the setup window when the launcher's build is
// configured, and prints the document the setup window will write as a C++ string literal:
//
//   quarnel-setup-config-check TEMPLATE ORIGIN PUBLIC_KEY
//
// A template the launcher would refuse, or would read otherwise than written, ends the run with
// exit code 1 and the reason on standard error, which the configuration shows.
#include <cstdio>
#include <iostream>
#include <string>

#include "common/file_text.h"
#include "config/config_file.h"
#include "config/setup_template.h"

namespace {

// Every byte outside printable ASCII, and the quote and backslash, as an escape; octal escapes
// take exactly three digits, so the byte after one is never read as part of it.
std::string cpp_literal(const std::string& text) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      literal += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      literal += escape;
    }
  }
  return literal + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: quarnel-setup-config-check TEMPLATE ORIGIN PUBLIC_KEY\n";
    return 2;
  }
  const auto text = quarnel::read_file_text(argv[1], quarnel::kMaxConfigBytes);
  if (!text) {
    std::cerr << "cannot read it: " << quarnel::system_text(text.error()) << "\n";
    return 1;
  }
  const auto document = quarnel::setup_config_from_template(text.value(), argv[2], argv[3]);
  if (!document) {
    std::cerr << document.error() << "\n";
    return 1;
  }
  std::cout << cpp_literal(document.value());
  return 0;
}
