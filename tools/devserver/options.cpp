/*
 * Turns the command line into ServerOptions and holds the help text. parse_options stops at the
 * first problem and returns it as a message, which main prints with usage_text. Checks that need
 * all the options, such as the required root, come after the loop.
 */
#include "options.h"

#include "common/text.h"

namespace quarnel::devserver {

Result<ServerOptions, std::string> parse_options(const std::vector<std::string>& arguments) {
  ServerOptions options;
  bool has_root = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (name == "--help") {
      // Returns at once, so --root is not needed and later arguments go unread. An error before
      // --help is still reported first.
      options.help = true;
      return options;
    }
    // Checking names first reports an unknown last option as unknown, not as lacking a value. It
    // also lets the final else stand for --port, so a new option needs a place here and its own
    // branch.
    if (name != "--root" && name != "--port" && name != "--faults" && name != "--rate") {
      return fail("unknown option: " + name);
    }
    if (i + 1 == arguments.size()) return fail(name + " needs a value");
    // Moves past the value so the loop does not read it as a name. Any text is taken, even if it
    // starts with "--", and a repeated option overrides the earlier one.
    const std::string& value = arguments[++i];
    if (name == "--root") {
      options.root = value;
      has_root = true;
    } else if (name == "--faults") {
      options.faults = value;
    } else if (name == "--rate") {
      const auto rate = parse_u64(value);
      if (!rate || *rate == 0) return fail("not a rate above 0: " + value);
      options.rate = *rate;
    } else {
      const auto port = parse_u64(value);
      // The limit is checked before the cast to 16 bits, where 65536 would become 0 and ask for
      // any free port.
      if (!port || *port > 65535) return fail("not a port number: " + value);
      options.port = static_cast<std::uint16_t>(*port);
    }
  }
  if (!has_root) return fail("--root is required");
  std::error_code error;
  // With an error code the call does not throw; a missing path and a plain file give the same
  // message.
  if (!std::filesystem::is_directory(options.root, error)) {
    return fail("not a folder: " + options.root.string());
  }
  return options;
}

// The text is written by hand, so changes to the options above, or to the fault names and value
// ranges in faults.cpp, must be repeated here.
std::string usage_text() {
  return R"(quarnel-devserver --root DIR [--port N] [--faults FILE] [--rate N]

Serves the files below DIR on 127.0.0.1 for GET and HEAD, with single byte ranges (206, or 416
when the range cannot be satisfied). Paths that would leave DIR are not found. Every file comes
with the Cache-Control an update server should send: "no-cache" for .../manifest.json,
"public, max-age=31536000, immutable" below a native/ folder, "max-age=300" otherwise. The
first line of standard output is the port; --port 0 (the default) picks a free one. --rate
sends each answer's body at most N bytes a second, like one player's connection.

GET /__stats answers a JSON object of the number of requests per path so far.

The fault file makes chosen paths misbehave. One fault per line; blank lines and lines
starting with "#" are ignored:

  PATH status CODE      answer CODE (100 to 599) with an empty body
  PATH short N          serve the file as if its last N bytes were missing
  PATH corrupt OFFSET   flip every bit of the byte at OFFSET of the file
  PATH stall MS         wait MS milliseconds before answering
  PATH cut N            close the connection after N bytes of the body
  PATH whole            ignore any Range header and send the whole file (200, without a
                        length, so the client learns the size only as the bytes arrive)
  PATH flood N          like whole, but send the file followed by filler bytes, N bytes in
                        all: a server that sends far more than the file has
  PATH trickle N        send the body at about N bytes per second (N above 0)
  PATH redirect         answer 302 with the same path on this server under plain http://
                        (a server that sends its clients away from https)
  PATH bare             serve the file without Cache-Control, as a web server left at its
                        defaults does
  PATH age N            serve the file with "Age: N", as a cache answering from a copy of
                        N seconds does

PATH is the request path, percent-decoded, starting with "/". A line may end with
"first K": the fault then applies only to the first K requests of that path, so a retry
can succeed.
)";
}

}  // namespace quarnel::devserver
