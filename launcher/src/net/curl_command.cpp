#include "net/curl_command.h"

namespace quarnel {
namespace {

std::vector<std::string> base_arguments(const std::string& url) {
  return {"--fail",
          "--silent",
          "--show-error",
          "--location",
          "--proto",
          "=http,https",
          "--proto-redir",
          "=https",
          "--connect-timeout",
          "20",
          "-w",
          "%{http_code}",
          "-H",
          "User-Agent: quarnel-launcher",
          url};
}

void append(std::vector<std::string>& arguments, std::initializer_list<std::string> more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
}

// The path as UTF-8 bytes, whatever the system's own path encoding.
std::string path_argument(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::vector<std::string> fetch_arguments(const std::string& url) {
  auto arguments = base_arguments(url);
  append(arguments, {"--max-time", "60", "--max-filesize", "4194304"});
  return arguments;
}

std::vector<std::string> fetch_limited_arguments(const std::string& url, std::uint32_t max_seconds,
                                                 std::uint64_t max_bytes) {
  auto arguments = base_arguments(url);
  append(arguments, {"--connect-timeout", "5", "--max-time", std::to_string(max_seconds),
                     "--max-filesize", std::to_string(max_bytes)});
  return arguments;
}

std::vector<std::string> download_arguments(const std::string& url,
                                            const std::filesystem::path& destination, bool resume) {
  auto arguments = base_arguments(url);
  append(arguments, {"--speed-limit", "1024", "--speed-time", "30"});
  if (resume) append(arguments, {"-C", "-"});
  append(arguments, {"-o", path_argument(destination)});
  return arguments;
}

std::vector<std::string> download_range_arguments(const std::string& url, std::uint64_t start,
                                                  std::uint64_t end,
                                                  const std::filesystem::path& destination) {
  auto arguments = base_arguments(url);
  append(arguments,
         {"--speed-limit", "1024", "--speed-time", "30", "-r",
          std::to_string(start) + "-" + std::to_string(end - 1), "-o", path_argument(destination)});
  return arguments;
}

bool is_transfer_url(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace quarnel
