#include "http_probe.h"

#include <random>
#include <sstream>

#include "common/file_text.h"
#include "common/text.h"
#include "common/utf8.h"
#include "net/curl_command.h"
#include "platform/process/process.h"
#include "platform/process/program_lookup.h"
#include "sha256/sha256_file.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxKeptBody = 4194304;
constexpr std::size_t kMaxHeaderBytes = 65536;

std::vector<std::string> curl_arguments(const HttpRequest& request, const fs::path& headers) {
  std::vector<std::string> arguments = safe_transfer_options();
  arguments.insert(arguments.end(), {"--max-time", "600", "-H", "User-Agent: quarnel-publish", "-D",
                                     headers.string(), "-o", "-"});
  if (request.head) arguments.push_back("--head");
  if (request.range) {
    arguments.push_back("-r");
    arguments.push_back(std::to_string(request.range->first) + "-" +
                        std::to_string(request.range->second));
  }
  arguments.push_back(request.url);
  return without_curlrc(arguments);
}

// The status and headers of the last answer in curl's header dump (one block per redirection).
void read_headers(const std::string& dump, HttpAnswer& answer) {
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("HTTP/")) {
      answer.headers.clear();
      const std::size_t space = line.find(' ');
      const auto status =
          space == std::string::npos ? std::nullopt : parse_u64(line.substr(space + 1, 3));
      answer.status = status ? static_cast<int>(*status) : 0;
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    answer.headers[ascii_lower(line.substr(0, colon))] = std::string(trim(line.substr(colon + 1)));
  }
}

}  // namespace

std::string HttpAnswer::header(const std::string& name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

HttpProbe::HttpProbe(fs::path curl) : curl_(std::move(curl)) {
  std::random_device seed;
  headers_file_ = fs::temp_directory_path() / ("quarnel-publish-" + std::to_string(seed()) +
                                               std::to_string(seed()) + ".headers");
}

HttpProbe::~HttpProbe() {
  std::error_code ignored;
  fs::remove(headers_file_, ignored);
}

Result<fs::path, std::string> HttpProbe::find_curl() {
  if (auto curl = platform::find_program("curl")) return *curl;
  return fail(std::string("the curl program is not on PATH (apt-get install curl)"));
}

HttpAnswer HttpProbe::ask(const HttpRequest& request) const {
  HttpAnswer answer;
  std::error_code ignored;
  fs::remove(headers_file_, ignored);
  Sha256Hasher hasher;
  auto child =
      platform::ChildProcess::start(curl_, curl_arguments(request, headers_file_),
                                    platform::ChildInput::null_device, [&](std::string_view bytes) {
                                      hasher.update(bytes.data(), bytes.size());
                                      answer.bytes += bytes.size();
                                      if (request.keep_body && answer.body.size() <= kMaxKeptBody)
                                        answer.body.append(bytes);
                                    });
  if (!child) {
    answer.failure = "cannot run " + curl_.string() + ": " + system_text(child.error());
    return answer;
  }
  if (auto waited = child->wait(); !waited) {
    answer.failure = "curl: " + system_text(waited.error());
    return answer;
  }
  answer.sha256 = hasher.finish();
  if (const auto dump = read_file_text(headers_file_, kMaxHeaderBytes)) {
    read_headers(dump.value(), answer);
  }
  if (child->exit_code() != 0) {
    answer.status = 0;
    answer.failure = std::string(trim(child->errors()));
    if (answer.failure.empty())
      answer.failure = "curl ended with " + std::to_string(child->exit_code());
  }
  return answer;
}

}  // namespace quarnel::publish
