/*
 * Runs the built quarnel-devserver as a child process and talks to it over HTTP. start() launches
 * it, waits for the port it prints and only then builds a DevServer, so an object that exists has
 * a known port. The object owns the process and the folder of its fault file, and its destructor
 * ends the process.
 */
#include "fakes/dev_server.h"

#include "common/json.h"
#include "common/text.h"
#include "net/curl_transport.h"

namespace quarnel {
namespace {

const std::filesystem::path kProgram = QUARNEL_BINARY_DIR "/tools/quarnel-devserver";
constexpr auto kStartLimit = std::chrono::seconds(20);

// Reads the port from the first line the server prints.
Result<std::uint16_t, std::string> wait_for_port(platform::ChildProcess& process) {
  // A steady clock keeps the limit right even if the system time is changed during the wait.
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  // Waits for the line end and not just for some output, as half a line could pass for a shorter
  // port number.
  while (process.output().find('\n') == std::string::npos) {
    auto ended = process.wait_for(std::chrono::milliseconds(10));
    if (!ended) return fail("waiting for quarnel-devserver: " + ended.error().message());
    // A server that ends early is reported at once with its exit code and stderr, without using up
    // the 20 seconds.
    if (*ended) {
      return fail("quarnel-devserver ended with " + std::to_string(process.exit_code()) + ": " +
                  process.errors());
    }
    if (std::chrono::steady_clock::now() > deadline) {
      return fail(std::string("quarnel-devserver printed no port"));
    }
  }
  const std::string line = process.output().substr(0, process.output().find('\n'));
  const auto port = parse_u64(line);
  // Checked before the cast, which would otherwise turn 70000 into 4464.
  if (!port || *port == 0 || *port > 65535) return fail("not a port: " + line);
  return static_cast<std::uint16_t>(*port);
}

}  // namespace

DevServer::DevServer(platform::ChildProcess process, std::uint16_t port)
    : process_(std::move(process)), port_(port) {}

// Terminates before waiting, since the server does not end by itself. A destructor cannot return
// the errors, so they are dropped. fault_folder_ is declared before process_ and so is destroyed
// after it.
DevServer::~DevServer() {
  (void)process_.terminate();
  (void)process_.wait();
}

Result<std::unique_ptr<DevServer>, std::string> DevServer::start(const std::filesystem::path& root,
                                                                 const std::string& faults) {
  auto fault_folder = std::make_unique<TempFolder>();
  std::vector<std::string> arguments = {"--root", root.string()};
  if (!faults.empty()) {
    arguments.insert(arguments.end(),
                     {"--faults", fault_folder->write("faults.txt", faults).string()});
  }
  auto process =
      platform::ChildProcess::start(kProgram, arguments, platform::ChildInput::null_device);
  if (!process) return fail(kProgram.string() + ": " + process.error().message());
  auto port = wait_for_port(*process);
  // No DevServer owns the process yet, so it has to be ended here.
  if (!port) {
    (void)process->terminate();
    (void)process->wait();
    return fail(port.error());
  }
  // The constructor is private, out of reach for std::make_unique, hence the plain new.
  std::unique_ptr<DevServer> server(new DevServer(std::move(*process), *port));
  // Without this handover the folder object would be destroyed when start() returns, while the
  // server still runs.
  server->fault_folder_ = std::move(fault_folder);
  return server;
}

std::string DevServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

Result<std::uint64_t, std::string> DevServer::requests(const std::string& path) const {
  CurlTransport transport;
  const auto body = transport.fetch(url("/__stats"));
  if (!body) return fail(body.error().message);
  auto counts = parse_json(*body);
  if (!counts || !counts->is_object()) return fail("bad statistics: " + *body);
  const auto found = counts->find(path);
  // A path missing from the statistics has had no requests, so it counts as 0 and not as an error.
  // Tests can therefore poll a path before its first request.
  if (found == counts->end()) return std::uint64_t{0};
  const auto count = json_u64(*found);
  if (!count) return fail("bad statistics: " + *body);
  return *count;
}

}  // namespace quarnel
