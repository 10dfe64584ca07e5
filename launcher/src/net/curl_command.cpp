/*
 * Builds curl argument lists and configuration text as plain data; nothing here starts a process.
 * A single transfer begins with base_arguments, which holds the shared options, the status
 * write-out and the address, and each builder appends its own size, time, range or output options.
 * The batch form reuses stream_file_arguments and turns the result into text through config_lines,
 * which understands only the option shapes used there. The builders leave out "-q", so
 * without_curlrc has to be applied last, to the finished list.
 */
#include "net/curl_command.h"

#include <algorithm>
#include <optional>

#include "common/path_text.h"
#include "common/text.h"

namespace quarnel {
namespace {

// "--fail" turns a status of 400 or above into an error exit instead of delivering the error page
// as a body. "-w" prints the status after the transfer, so without "-o" it directly follows the
// body on standard output.
std::vector<std::string> base_arguments(const std::string& url) {
  std::vector<std::string> arguments = {"--fail"};
  const std::vector<std::string> safe = safe_transfer_options();
  arguments.insert(arguments.end(), safe.begin(), safe.end());
  arguments.insert(arguments.end(),
                   {"-w", "%{http_code}", "-H", "User-Agent: quarnel-launcher", url});
  return arguments;
}

void append(std::vector<std::string>& arguments, std::initializer_list<std::string> more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
}

// The speed pair ends a transfer that stays below 1024 bytes per second for 30 seconds, so a
// stalled one need not use up a long "--max-time".
std::vector<std::string> limits(std::uint64_t max_bytes, std::uint32_t max_seconds) {
  std::vector<std::string> arguments = {"--speed-limit", "1024", "--speed-time", "30"};
  // curl reads a size limit of 0 as no limit at all.
  if (max_bytes > 0) append(arguments, {"--max-filesize", std::to_string(max_bytes)});
  append(arguments, {"--max-time", std::to_string(max_seconds)});
  return arguments;
}

}  // namespace

std::uint32_t transfer_time_limit(std::uint64_t bytes, const TransferPace& pace) {
  // A rate of 0 counts as 1, which keeps the division defined.
  const std::uint64_t rate = std::max<std::uint64_t>(pace.min_bytes_per_second, 1);
  // Rounds up through the remainder, because adding rate - 1 first could overflow. With the
  // default pace, 10000 bytes give 1 + 1 = 2 seconds, and 32 with the allowance.
  const std::uint64_t seconds = bytes / rate + (bytes % rate != 0 ? 1 : 0);
  // Comparing with the difference avoids a sum that no longer fits 32 bits.
  if (seconds >= UINT32_MAX - pace.allowance_seconds) return UINT32_MAX;
  return static_cast<std::uint32_t>(seconds + pace.allowance_seconds);
}

std::vector<std::string> without_curlrc(const std::vector<std::string>& arguments) {
  std::vector<std::string> line = {"-q"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  return line;
}

// The "=" makes curl allow exactly the listed protocols instead of adding them to its defaults.
std::vector<std::string> safe_transfer_options() {
  return {"--silent",      "--show-error", "--location",        "--proto", "=http,https",
          "--proto-redir", "=https",       "--connect-timeout", "20"};
}

std::vector<std::string> fetch_arguments(const std::string& url) {
  auto arguments = base_arguments(url);
  append(arguments, {"--max-time", "60", "--max-filesize", std::to_string(kMaxFetchBytes)});
  return arguments;
}

std::vector<std::string> fetch_limited_arguments(const std::string& url, std::uint32_t max_seconds,
                                                 std::uint64_t max_bytes) {
  auto arguments = base_arguments(url);
  // curl keeps the last value given for an option, so this connect timeout replaces the 20 seconds
  // from safe_transfer_options; it must stay after base_arguments.
  append(arguments, {"--connect-timeout", "5", "--max-time", std::to_string(max_seconds),
                     "--max-filesize", std::to_string(max_bytes)});
  return arguments;
}

std::vector<std::string> download_arguments(const std::string& url,
                                            const std::filesystem::path& destination, bool resume,
                                            std::uint64_t max_bytes, std::uint32_t max_seconds) {
  auto arguments = base_arguments(url);
  const auto bounds = limits(max_bytes, max_seconds);
  arguments.insert(arguments.end(), bounds.begin(), bounds.end());
  // "-C -" lets curl take the offset from the size of the destination file, so it depends on the
  // "-o" that follows.
  if (resume) append(arguments, {"-C", "-"});
  append(arguments, {"-o", display_path(destination)});
  return arguments;
}

std::vector<std::string> download_range_arguments(const std::string& url, std::uint64_t start,
                                                  std::uint64_t end,
                                                  const std::filesystem::path& destination,
                                                  std::uint32_t max_seconds) {
  auto arguments = base_arguments(url);
  // The range is half-open, but HTTP's includes its last byte: [100, 200) is sent as "100-199"
  // with a cap of 100 bytes. A server that ignores the range and announces a larger whole file is
  // therefore refused. An empty range would lose its cap, since limits leaves out a cap of 0.
  const auto bounds = limits(end - start, max_seconds);
  arguments.insert(arguments.end(), bounds.begin(), bounds.end());
  append(arguments, {"-r", std::to_string(start) + "-" + std::to_string(end - 1), "-o",
                     display_path(destination)});
  return arguments;
}

std::vector<std::string> stream_range_arguments(const std::string& url, std::uint64_t start,
                                                std::uint64_t end, std::uint32_t max_seconds) {
  auto arguments = base_arguments(url);
  const auto bounds = limits(end - start, max_seconds);
  arguments.insert(arguments.end(), bounds.begin(), bounds.end());
  append(arguments, {"-r", std::to_string(start) + "-" + std::to_string(end - 1)});
  return arguments;
}

std::vector<std::string> stream_file_arguments(const std::string& url, std::uint64_t offset,
                                               std::uint64_t size, std::uint32_t max_seconds) {
  auto arguments = base_arguments(url);
  const auto bounds = limits(size, max_seconds);
  arguments.insert(arguments.end(), bounds.begin(), bounds.end());
  // The offset is spelled out because the body goes to standard output, where curl has no file to
  // measure.
  if (offset > 0) append(arguments, {"-C", std::to_string(offset)});
  return arguments;
}

std::vector<std::string> stream_ranges_arguments(const std::string& url,
                                                 const std::vector<TimedRange>& ranges) {
  // This option covers the whole run, so it stands once in front. Without it curl would go on
  // after a failed range and exit with the result of the last one.
  std::vector<std::string> arguments = {"--fail-early"};
  // This must stay a reference: the test for the first range compares addresses, and a copy would
  // never match front().
  for (const TimedRange& range : ranges) {
    // "--next" starts a fresh set of options, so every range carries all of its own.
    if (&range != &ranges.front()) arguments.push_back("--next");
    const auto one = stream_range_arguments(url, range.start, range.end, range.max_seconds);
    arguments.insert(arguments.end(), one.begin(), one.end());
  }
  return arguments;
}

namespace {

// The escape curl's quoted strings give a byte, or nothing when the byte needs none.
std::optional<char> escaped(char c) {
  switch (c) {
    case '"':
    case '\\':
      return c;
    case '\t':
      return 't';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\v':
      return 'v';
    default:
      return std::nullopt;
  }
}

std::string hex_byte(char c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // Made unsigned first, since a negative char would index outside the table. A byte of 0x1B
  // splits into 1 and 11 and gives "0x1B".
  const auto byte = static_cast<unsigned char>(c);
  return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// A value of a curl configuration file, quoted, so that no byte of it can end the line or start
// an option. A control character curl has no escape for is refused rather than written raw.
Result<std::string, std::string> config_value(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Escapes are tried before the control character test, because tab, newline, carriage return
    // and vertical tab are control characters too.
    if (const auto escape = escaped(c)) {
      quoted += '\\';
      quoted += *escape;
    } else if (is_ascii_control(c)) {
      return fail("cannot hand curl a name holding the control character " + hex_byte(c));
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

bool is_number(std::string_view text) {
  // all_of is true for an empty text, so emptiness is ruled out separately.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The name an option of the transfers' arguments has in a configuration file.
std::string config_name(std::string_view option) {
  if (option == "-w") return "write-out";
  if (option == "-H") return "header";
  // Cuts the leading "--". A further short option needs its own line above, as cutting two
  // characters from it would leave an empty name.
  return std::string(option.substr(2));
}

// An option without a value must be listed here, or config_lines takes the argument after it as
// its value.
bool takes_no_value(std::string_view option) {
  return option == "--fail" || option == "--silent" || option == "--show-error" ||
         option == "--location";
}

// One transfer's arguments as lines of a configuration file: its address first, then every
// option under its long name, in order. The file is built from the same arguments as a transfer
// on the command line, so the two never differ.
Result<std::string, std::string> config_lines(const std::vector<std::string>& arguments) {
  std::string url;
  std::string options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Values are consumed together with their option below, so a bare argument met here is the
    // address.
    if (!argument.starts_with("-")) {
      auto quoted = config_value(argument);
      if (!quoted) return fail(quoted.error());
      url = "url = " + *quoted + "\n";
    } else if (takes_no_value(argument) || i + 1 == arguments.size()) {
      // An option in the last place also lands here, which keeps the ++i below inside the list.
      options += config_name(argument) + "\n";
    } else {
      // Digits are written bare and the rest quoted: "--max-time" with "30" becomes max-time = 30,
      // while the "-w" value becomes a quoted write-out.
      const std::string& value = arguments[++i];
      auto quoted =
          is_number(value) ? Result<std::string, std::string>(value) : config_value(value);
      if (!quoted) return fail(quoted.error());
      options += config_name(argument) + " = " + *quoted + "\n";
    }
  }
  return url + options;
}

}  // namespace

Result<std::string, std::string> batch_config(const std::vector<BatchEntry>& entries) {
  std::string text;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Offset 0 keeps "-C" out of the arguments, a short option config_name has no long name for.
    // One refused address fails the whole batch, and no partial text is returned.
    const BatchEntry& entry = entries[i];
    auto lines =
        config_lines(stream_file_arguments(entry.url, 0, entry.max_bytes, entry.max_seconds));
    if (!lines) return fail(lines.error());
    // "next" starts a fresh set of options, so every file carries all of its own.
    if (i > 0) text += "next\n";
    text += *lines;
  }
  return text;
}

std::vector<std::string> batch_arguments(const std::filesystem::path& config) {
  return {"--fail-early", "-K", display_path(config)};
}

bool is_transfer_url(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace quarnel
