/*
 * Answers transfers from a table of prepared bodies and errors instead of the network. Each do_
 * method passes its call to answer(), which records it and looks up the address, and then hands
 * the body on as a string, a file or calls to a sink. All but the two fetches first let tampered()
 * change the bytes. mutex_ guards the table and the record, and it is released before files are
 * written or sinks are called.
 */
#include "fakes/fake_transport.h"

#include <algorithm>
#include <fstream>

namespace quarnel {
namespace {

// `mode` decides between adding to the file and replacing it. Progress is told the size of the
// whole file, so after 6 bytes are appended to 4 it hears 10.
Result<void, TransferError> write_file(const std::filesystem::path& path, std::string_view bytes,
                                       std::ios::openmode mode, const ProgressFn& progress) {
  std::ofstream file(path, std::ios::binary | mode);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, because buffered bytes may fail to reach the disk only at this point.
  file.close();
  if (!file) return fail(TransferError{"cannot write " + path.string(), std::nullopt});
  std::error_code error;
  if (progress) progress(std::filesystem::file_size(path, error));
  return {};
}

}  // namespace

void FakeTransport::serve(const std::string& url, std::string body) {
  std::lock_guard lock(mutex_);
  // A later answer for the same address replaces the earlier one, whether that was a body or an
  // error.
  answers_.insert_or_assign(url, Result<std::string, TransferError>(std::move(body)));
}

void FakeTransport::fail_with(const std::string& url, TransferError error) {
  std::lock_guard lock(mutex_);
  answers_.insert_or_assign(url, Result<std::string, TransferError>(fail(std::move(error))));
}

std::vector<FakeTransport::Call> FakeTransport::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::size_t FakeTransport::count(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const Call& call : calls_) n += call.operation == operation ? 1 : 0;
  return n;
}

// Finds the answer for a call. The call is recorded first, so calls() and count() include
// transfers that were stopped or had no answer. The body is returned as a copy, which callers may
// change without touching the table.
Result<std::string, TransferError> FakeTransport::answer(const Call& call, std::stop_token stop) {
  std::lock_guard lock(mutex_);
  calls_.push_back(call);
  if (stop.stop_requested()) return fail(TransferError{"stopped", std::nullopt, false, true});
  auto found = answers_.find(call.url);
  if (found == answers_.end()) {
    // A manifest is fetched with a "t=" query of the current second: serve it whatever it is.
    const std::size_t query = call.url.rfind("t=");
    // Only a "t=" right after "?" or "&" counts, so "?part=2" is left alone. "m.json?t=5" is
    // looked up as "m.json", and "m.json?a=1&t=5" as "m.json?a=1". The test for query > 0 keeps
    // query - 1 from wrapping around.
    if (query != std::string::npos && query > 0 &&
        (call.url[query - 1] == '?' || call.url[query - 1] == '&')) {
      found = answers_.find(call.url.substr(0, query - 1));
    }
  }
  if (found == answers_.end()) {
    // An address nobody prepared looks like a missing file on a real server.
    return fail(TransferError{"curl 22: The requested URL returned error: 404", 404});
  }
  return found->second;
}

std::string FakeTransport::tampered(const Call& call, std::string bytes) {
  std::function<std::string(const Call&, std::string)> tamper;
  {
    // The function is copied under the lock and called after it, so it may itself call methods
    // that take the lock, such as count().
    std::lock_guard lock(mutex_);
    tamper = tamper_;
  }
  return tamper ? tamper(call, std::move(bytes)) : bytes;
}

Result<std::string, TransferError> FakeTransport::do_fetch(const std::string& url,
                                                           std::stop_token stop) {
  return answer({"fetch", url}, stop);
}

// The two limits are ignored; only the recorded operation name sets this apart from do_fetch().
Result<std::string, TransferError> FakeTransport::do_fetch_limited(const std::string& url,
                                                                   std::uint32_t, std::uint64_t,
                                                                   std::stop_token stop) {
  return answer({"fetch_limited", url}, stop);
}

Result<void, TransferError> FakeTransport::do_download(const std::string& url,
                                                       const std::filesystem::path& destination,
                                                       std::uint64_t expected_size,
                                                       const ProgressFn& progress,
                                                       std::stop_token stop) {
  // expected_size is only recorded, for tests to look at; the length of the body is not checked
  // against it.
  const Call call{"download", url, 0, 0, expected_size};
  auto body = answer(call, stop);
  if (!body) return fail(std::move(body).error());
  *body = tampered(call, std::move(*body));
  std::error_code error;
  // A missing destination sets `error`, which leads to a fresh write below.
  const auto existing = std::filesystem::file_size(destination, error);
  // Resume like the real transport: append what the destination does not hold yet.
  if (!error && existing > 0 && existing <= body->size()) {
    // With 4 bytes on disk and a body of 10, bytes 4 to 9 are appended. The 4 bytes are not
    // compared with the body, so a wrong beginning stays. A destination longer than the body is
    // written anew instead.
    return write_file(destination, std::string_view(*body).substr(existing), std::ios::app,
                      progress);
  }
  return write_file(destination, *body, std::ios::trunc, progress);
}

Result<void, TransferError> FakeTransport::do_download_range(
    const std::string& url, std::uint64_t start, std::uint64_t end,
    const std::filesystem::path& destination, const ProgressFn& progress, std::stop_token stop) {
  // The range runs from start up to but not including end. This check comes before answer(), so an
  // empty range is never recorded, and it keeps end - start from wrapping around below.
  if (end <= start) return fail(TransferError{"empty range", std::nullopt});
  const Call call{"download_range", url, start, end};
  auto body = answer(call, stop);
  {
    std::lock_guard lock(mutex_);
    // Takes the place of whatever answer() gave, but after the call was recorded. Only the two
    // range methods look at it, so a test can make ranges fail while whole files still arrive.
    if (range_error_) return fail(*range_error_);
  }
  if (!body) return fail(std::move(body).error());
  const std::string_view bytes(*body);
  // A start past the end gives an empty piece, where substr() would throw. An end past the body
  // gives a short piece and still success: 6 to 12 of 8 bytes yields 2.
  const std::string piece(start < bytes.size() ? bytes.substr(start, end - start) : "");
  return write_file(destination, tampered(call, piece), std::ios::trunc, progress);
}

Result<void, TransferError> FakeTransport::do_stream_range(const std::string& url,
                                                           std::uint64_t start, std::uint64_t end,
                                                           const ByteSink& sink,
                                                           std::stop_token stop) {
  if (end <= start) return fail(TransferError{"empty range", std::nullopt});
  const Call call{"stream_range", url, start, end};
  auto body = answer(call, stop);
  {
    std::lock_guard lock(mutex_);
    if (range_error_) return fail(*range_error_);
  }
  if (!body) return fail(std::move(body).error());
  const std::string_view bytes(*body);
  const std::string piece =
      tampered(call, std::string(start < bytes.size() ? bytes.substr(start, end - start) : ""));
  // Like the real transport: never more than the range holds.
  if (piece.size() > end - start) {
    // Nothing has reached the sink at this point, unlike in do_stream_file(), which passes what
    // fits before it fails.
    return fail(TransferError{"the server sent more than " + std::to_string(end - start) + " bytes",
                              std::nullopt, true});
  }
  // In two calls, as a stream arrives in parts.
  const std::string_view view(piece);
  // Five bytes go as 2 and 3; a single byte goes as an empty part and then 1, so sinks also meet
  // empty parts.
  sink(view.substr(0, view.size() / 2));
  sink(view.substr(view.size() / 2));
  return {};
}

Result<void, TransferError> FakeTransport::do_stream_file(const std::string& url,
                                                          std::uint64_t offset, std::uint64_t size,
                                                          const ByteSink& sink,
                                                          std::stop_token stop) {
  const Call call{"stream_file", url, offset, 0, size};
  auto body = answer(call, stop);
  if (!body) return fail(std::move(body).error());
  // The whole body is tampered with before the offset is cut off, so the function sees the file
  // from its first byte even on a resume.
  const std::string bytes = tampered(call, std::move(*body));
  const std::string_view rest = offset < bytes.size() ? std::string_view(bytes).substr(offset) : "";
  // With offset 4 and size 10 there is room for 6. An answer of 12 bytes leaves 8 after the
  // offset: the sink gets 3 and 3, then the call fails. An offset at or past size leaves no room,
  // and the subtraction cannot wrap around.
  const std::uint64_t room = offset < size ? size - offset : 0;
  // Like the real transport: never more than the file may hold, in two calls as a stream comes.
  const std::string_view passed =
      rest.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(rest.size(), room)));
  sink(passed.substr(0, passed.size() / 2));
  sink(passed.substr(passed.size() / 2));
  if (rest.size() > room) {
    return fail(TransferError{"the server sent more than " + std::to_string(size) + " bytes",
                              std::nullopt, true});
  }
  // An answer shorter than size also ends here as success, so the caller has to count the bytes it
  // got.
  return {};
}

// Serves the files in order, each recorded as a call of its own. The first failure ends the batch,
// and the files after it are neither asked for nor recorded.
Result<void, TransferError> FakeTransport::do_stream_batch(const std::vector<BatchFile>& files,
                                                           const std::filesystem::path&,
                                                           const RangeSink& sink,
                                                           std::stop_token stop) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    const BatchFile& file = files[i];
    const Call call{"stream_batch", file.url, 0, 0, file.size};
    auto body = answer(call, stop);
    if (!body) return fail(std::move(body).error());
    const std::string bytes = tampered(call, std::move(*body));
    const std::string_view passed = std::string_view(bytes).substr(
        0, static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), file.size)));
    sink.take(i, passed.substr(0, passed.size() / 2));
    sink.take(i, passed.substr(passed.size() / 2));
    // The sink already holds the listed number of bytes, but done() is not called for a file that
    // ran over.
    if (bytes.size() > file.size) {
      return fail(
          TransferError{"the answer did not end after " + std::to_string(file.size) + " bytes",
                        std::nullopt, true});
    }
    if (bytes.size() < file.size) {
      // A short file fails too, after its bytes were passed on and without done().
      return fail(TransferError{
          std::to_string(bytes.size()) + " of " + std::to_string(file.size) + " bytes",
          std::nullopt});
    }
    // The sink may end the batch by returning false. That counts as success, though later files
    // were not sent.
    if (!sink.done(i)) return {};
  }
  return {};
}

}  // namespace quarnel
