#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quarnel {

// The arguments given to curl for each transfer, after the program name. Each element becomes
// one argument of the child.

std::vector<std::string> fetch_arguments(const std::string& url);
std::vector<std::string> fetch_limited_arguments(const std::string& url, std::uint32_t max_seconds,
                                                 std::uint64_t max_bytes);
// `resume` when the destination already holds a beginning of the file.
std::vector<std::string> download_arguments(const std::string& url,
                                            const std::filesystem::path& destination, bool resume);
// The bytes [start, end); end must be above start.
std::vector<std::string> download_range_arguments(const std::string& url, std::uint64_t start,
                                                  std::uint64_t end,
                                                  const std::filesystem::path& destination);

// Whether the address may be handed to curl: it must start with "http://" or "https://", so it
// can never be read as an option or name another protocol.
bool is_transfer_url(const std::string& url);

}  // namespace quarnel
