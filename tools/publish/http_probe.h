#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "common/result.h"

namespace quarnel::publish {

// The answer of a server to one request, as the curl program received it.
struct HttpAnswer {
  int status = 0;                              // 0 when no answer came; `failure` says why
  std::string failure;                         // curl's reason
  std::map<std::string, std::string> headers;  // of the last answer, names in lower case
  std::uint64_t bytes = 0;
  std::string sha256;  // of the body
  std::string body;    // kept only when asked for

  std::string header(const std::string& name) const;
};

struct HttpRequest {
  std::string url;
  bool head = false;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> range;  // [first, last], inclusive
  bool keep_body = false;                                        // small documents only
};

// Asks a server what a player's launcher asks it, through the same curl program and with the
// same rules: redirections only to https, nothing read from a curl configuration file.
class HttpProbe {
 public:
  explicit HttpProbe(std::filesystem::path curl);
  ~HttpProbe();
  HttpProbe(const HttpProbe&) = delete;
  HttpProbe& operator=(const HttpProbe&) = delete;

  // The curl program on PATH, or the reason there is none.
  static Result<std::filesystem::path, std::string> find_curl();

  HttpAnswer ask(const HttpRequest& request) const;

 private:
  std::filesystem::path curl_;
  std::filesystem::path headers_file_;
};

}  // namespace quarnel::publish
