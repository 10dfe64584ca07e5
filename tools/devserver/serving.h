#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "faults.h"

namespace httplib {
class Server;
}

namespace quarnel::devserver {

// The regular file a request path names below root (a canonical folder), or nothing when the
// path is malformed, leaves root (also through a link) or names no regular file.
std::optional<std::filesystem::path> resolve_request_path(const std::filesystem::path& root,
                                                          std::string_view request_path);

struct ServedSite {
  std::filesystem::path root;  // canonical
  FaultTable faults;
  std::uint64_t rate = 0;  // bytes per second of each answer's body; 0: no limit
  RequestLog log;
};

// GET and HEAD of every path, and GET /__stats. The site must outlive the server.
void add_routes(httplib::Server& server, ServedSite& site);

}  // namespace quarnel::devserver
