/*
 * Runs the development server: it checks the options, folder and fault file before opening a port,
 * then announces the port and serves. Exit code 2 means a bad command line, 1 a failure to start
 * or listen.
 */
#include <httplib.h>

#include <cstdio>
#include <iostream>

#include "common/file_text.h"
#include "options.h"
#include "serving.h"

using namespace quarnel;
using namespace quarnel::devserver;

int main(int argc, char** argv) {
  auto options = parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << "quarnel-devserver: " << options.error() << "\n\n" << usage_text();
    return 2;
  }
  if (options->help) {
    std::cout << usage_text();
    return 0;
  }

  ServedSite site;
  site.rate = options->rate;
  std::error_code error;
  // Needs an existing path and gives an absolute one with symbolic links resolved.
  site.root = std::filesystem::canonical(options->root, error);
  if (error) {
    std::cerr << "quarnel-devserver: " << options->root.string() << ": " << system_text(error)
              << "\n";
    return 1;
  }
  if (options->faults) {
    auto text = read_file_text(*options->faults);
    if (!text) {
      std::cerr << "quarnel-devserver: " << options->faults->string() << ": "
                << system_text(text.error()) << "\n";
      return 1;
    }
    auto faults = parse_faults(*text);
    if (!faults) {
      std::cerr << "quarnel-devserver: " << options->faults->string() << ": " << faults.error()
                << "\n";
      return 1;
    }
    site.faults = std::move(*faults);
  }

  // Declared after site, so the server is destroyed first.
  httplib::Server server;
  add_routes(server, site);
  int port = options->port;
  // Both ways of binding report failure as -1 for the shared check below.
  if (port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port < 0) {
    std::cerr << "quarnel-devserver: cannot listen on 127.0.0.1 port " << options->port << "\n";
    return 1;
  }
  // std::endl flushes, so a program reading through a pipe gets the port before the next call
  // blocks.
  std::cout << port << std::endl;
  return server.listen_after_bind() ? 0 : 1;
}
