#include "serving.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace quarnel::devserver {
namespace {

constexpr std::string_view kStatsPath = "/__stats";
constexpr std::size_t kChunk = 65536;

// The byte range [first, last] a request asks for within a body of `size` bytes.
struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
};

// httplib has parsed the header into (first, last) with -1 for an absent bound.
std::optional<ByteRange> satisfiable_range(const httplib::Range& asked, std::uint64_t size) {
  if (size == 0) return std::nullopt;
  if (asked.first < 0) {
    if (asked.second <= 0) return std::nullopt;
    const auto suffix = std::min<std::uint64_t>(static_cast<std::uint64_t>(asked.second), size);
    return ByteRange{size - suffix, size - 1};
  }
  const auto first = static_cast<std::uint64_t>(asked.first);
  if (first >= size) return std::nullopt;
  std::uint64_t last = size - 1;
  if (asked.second >= 0) last = std::min(last, static_cast<std::uint64_t>(asked.second));
  if (last < first) return std::nullopt;
  return ByteRange{first, last};
}

// Streams the file, applying the corrupt-byte and cut faults on the way.
class BodyWriter {
 public:
  BodyWriter(const std::filesystem::path& file, const std::optional<Fault>& fault,
             std::uint64_t rate)
      : file_(file, std::ios::binary), fault_(fault), rate_(rate) {}

  bool write(std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    if (!response_start_) {
      response_start_ = offset;
      started_ = std::chrono::steady_clock::now();
    }
    keep_to_rate(offset - *response_start_);
    std::size_t want = std::min(length, kChunk);
    if (is(Fault::Kind::trickle)) {
      // A tenth of the rate every tenth of a second.
      want = static_cast<std::size_t>(
          std::min<std::uint64_t>(want, std::max<std::uint64_t>(fault_->value / 10, 1)));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (is(Fault::Kind::cut)) {
      const std::uint64_t sent = offset - *response_start_;
      if (sent >= fault_->value) return false;
      want = static_cast<std::size_t>(std::min<std::uint64_t>(want, fault_->value - sent));
    }
    buffer_.resize(want);
    file_.seekg(static_cast<std::streamoff>(offset));
    if (!file_.read(buffer_.data(), static_cast<std::streamsize>(want))) return false;
    if (is(Fault::Kind::corrupt_byte) && fault_->value >= offset && fault_->value < offset + want) {
      buffer_[fault_->value - offset] = static_cast<char>(~buffer_[fault_->value - offset]);
    }
    return sink.write(buffer_.data(), want);
  }

 private:
  bool is(Fault::Kind kind) const { return fault_ && fault_->kind == kind; }

  // Waits until `sent` bytes are due at the rate.
  void keep_to_rate(std::uint64_t sent) const {
    if (rate_ == 0) return;
    const auto due = started_ + std::chrono::microseconds(sent * 1000000 / rate_);
    std::this_thread::sleep_until(due);
  }

  std::ifstream file_;
  std::optional<Fault> fault_;
  std::optional<std::size_t> response_start_;
  std::uint64_t rate_;
  std::chrono::steady_clock::time_point started_;
  std::vector<char> buffer_;
};

// Answers 200 with the file's `size` bytes followed by filler up to `total` bytes, whatever
// range was asked for. httplib cuts ranges out of every sized body, but leaves a chunked one alone,
// and a chunked body gives curl no size to refuse in advance.
void send_whole_unsized(httplib::Response& response, std::shared_ptr<BodyWriter> writer,
                        std::uint64_t size, std::uint64_t total) {
  response.status = 200;
  response.set_chunked_content_provider(
      "application/octet-stream",
      [writer, size, total, sent = std::uint64_t{0}](std::size_t, httplib::DataSink& sink) mutable {
        if (sent == total) {
          sink.done();
          return true;
        }
        if (sent < size) {
          const auto length =
              static_cast<std::size_t>(std::min<std::uint64_t>(size - sent, kChunk));
          if (!writer->write(sent, length, sink)) return false;
          sent += length;
          return true;
        }
        static const std::string filler(kChunk, 'F');
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(total - sent, kChunk));
        if (!sink.write(filler.data(), length)) return false;
        sent += length;
        return true;
      });
}

std::optional<Fault> fault_for(const ServedSite& site, const std::string& path,
                               std::uint64_t request_number) {
  const auto found = site.faults.find(path);
  if (found == site.faults.end() || !found->second.applies_to(request_number)) return std::nullopt;
  return found->second;
}

// What docs/publishing.md asks of an update server: the manifest never stored by a cache,
// the content-named files for good, anything else briefly.
std::string cache_control_for(const std::string& path) {
  if (path.ends_with("/manifest.json")) return "no-cache";
  if (path.find("/native/") != std::string::npos) return "public, max-age=31536000, immutable";
  return "max-age=300";
}

void serve_file(ServedSite& site, const httplib::Request& request, httplib::Response& response) {
  const std::uint64_t number = site.log.record(request.path);
  const std::optional<Fault> fault = fault_for(site, request.path, number);
  if (fault && fault->kind == Fault::Kind::stall) {
    std::this_thread::sleep_for(std::chrono::milliseconds(fault->value));
  }
  if (fault && fault->kind == Fault::Kind::status) {
    response.status = static_cast<int>(fault->value);
    return;
  }
  if (fault && fault->kind == Fault::Kind::redirect) {
    // The same server under plain http, as a misconfigured front end would send its clients.
    response.set_redirect("http://" + request.get_header_value("Host") + request.path, 302);
    return;
  }
  const auto file = resolve_request_path(site.root, request.path);
  std::error_code error;
  const std::uint64_t full_size = file ? std::filesystem::file_size(*file, error) : 0;
  if (!file || error) {
    response.status = 404;
    return;
  }
  if (!fault || fault->kind != Fault::Kind::bare) {
    response.set_header("Cache-Control", cache_control_for(request.path));
  }
  if (fault && fault->kind == Fault::Kind::age) {
    response.set_header("Age", std::to_string(fault->value));
  }
  std::uint64_t size = full_size;
  if (fault && fault->kind == Fault::Kind::short_body) size -= std::min(size, fault->value);

  auto writer = std::make_shared<BodyWriter>(*file, fault, site.rate);
  if (fault && fault->kind == Fault::Kind::ignore_ranges) {
    send_whole_unsized(response, writer, size, size);
    return;
  }
  if (fault && fault->kind == Fault::Kind::flood) {
    send_whole_unsized(response, writer, size, std::max(size, fault->value));
    return;
  }
  response.set_header("Accept-Ranges", "bytes");
  if (request.ranges.size() > 1 ||
      (request.ranges.size() == 1 && !satisfiable_range(request.ranges[0], size))) {
    response.status = 416;
    response.set_header("Content-Range", "bytes */" + std::to_string(size));
    return;
  }
  if (size == 0) {
    // httplib never ends a sized body of no bytes.
    response.set_content("", "application/octet-stream");
    return;
  }
  // httplib cuts a single valid range out of the provider's whole body and answers 206 itself.
  response.set_content_provider(
      static_cast<std::size_t>(size), "application/octet-stream",
      [writer](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        return writer->write(offset, length, sink);
      });
}

}  // namespace

std::optional<std::filesystem::path> resolve_request_path(const std::filesystem::path& root,
                                                          std::string_view request_path) {
  if (request_path.empty() || request_path[0] != '/' ||
      request_path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::filesystem::path relative;
  std::size_t start = 1;
  while (start <= request_path.size()) {
    const std::size_t slash = std::min(request_path.find('/', start), request_path.size());
    const std::string_view segment = request_path.substr(start, slash - start);
    if (segment == "..") return std::nullopt;
    if (!segment.empty() && segment != ".") relative /= std::string(segment);
    start = slash + 1;
  }
  std::error_code error;
  const auto target = std::filesystem::canonical(root / relative, error);
  if (error) return std::nullopt;
  const auto [root_end, ignored] =
      std::mismatch(root.begin(), root.end(), target.begin(), target.end());
  if (root_end != root.end()) return std::nullopt;
  if (!std::filesystem::is_regular_file(target, error)) return std::nullopt;
  return target;
}

void add_routes(httplib::Server& server, ServedSite& site) {
  server.Get(std::string(kStatsPath),
             [&site](const httplib::Request&, httplib::Response& response) {
               response.set_content(site.log.counts_json(), "application/json");
             });
  // HEAD is answered by the GET route without a body.
  server.Get(".*", [&site](const httplib::Request& request, httplib::Response& response) {
    serve_file(site, request, response);
  });
}

}  // namespace quarnel::devserver
