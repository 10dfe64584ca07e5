#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "chunked/download_internal.h"
#include "chunked/in_order_hasher.h"
#include "chunked/piece_claim.h"
#include "chunked/piece_fill.h"
#include "chunked/piece_record.h"
#include "chunked/staged_pieces.h"
#include "chunked/stream_watch.h"
#include "common/file_text.h"
#include "platform/files/file_reader.h"
#include "platform/files/positional_file.h"
#include "platform/files/remove_tree.h"

namespace quarnel::download_detail {
namespace {

// Bytes of verified pieces kept in memory until the whole-file hash reaches them: four 8 MiB
// pieces in flight fit, and memory stays bounded whatever the file and piece sizes.
constexpr std::uint64_t kKeptBytesBudget = 32u << 20;
constexpr std::size_t kReadBlock = 1048576;
// How often the calling thread reports progress while the pieces arrive.
constexpr std::chrono::milliseconds kDisplayInterval(40);

// How often a worker with nothing left to do looks for a stalled stream or returned pieces.
constexpr std::chrono::milliseconds kIdleLook(100);

// What the piece threads share: counters, per-piece progress and claims, each worker's stream,
// the pieces a rescued stream gave back, the first error, and the signal that the last thread
// has ended.
struct SharedState {
  SharedState(std::size_t pieces, std::size_t workers)
      : progress(pieces), verified(pieces), claims(pieces), watches(workers), working(workers) {}

  std::atomic<bool> stop{false};
  std::atomic<bool> ranges_ignored{false};
  // Single ranges answered with more than they hold, in all threads.
  std::atomic<std::uint32_t> long_answers{0};
  // A piece of the installed file was taken on the word of its recorded hash, unread.
  std::atomic<bool> taken_on_trust{false};
  // One copy from the installed file at a time: the system copies faster than the whole-file
  // hash reads, and more copies only take cores from the hash.
  std::mutex installed_copy;
  std::vector<std::atomic<std::uint64_t>> progress;
  std::vector<std::atomic<bool>> verified;
  std::vector<PieceClaim> claims;
  std::vector<StreamWatch> watches;  // one for each worker
  std::mutex mutex;                  // guards first_error, running, returned and working
  std::condition_variable ended;
  std::optional<UpdateError> first_error;
  std::size_t running = 0;
  std::deque<std::size_t> returned;  // pieces a stream ended for its stall did not reach
  std::size_t working;               // workers that are fetching pieces, not looking for work

  void record_failure(UpdateError error) {
    std::lock_guard lock(mutex);
    if (!first_error) first_error = std::move(error);
    stop = true;
  }
  void thread_ended() {
    {
      std::lock_guard lock(mutex);
      --running;
    }
    ended.notify_all();
  }
  // Pieces for the workers with nothing left to do.
  void give_back(const std::vector<std::size_t>& pieces) {
    {
      std::lock_guard lock(mutex);
      returned.insert(returned.end(), pieces.begin(), pieces.end());
    }
    ended.notify_all();
  }
  // A worker stops fetching and looks for work.
  void stop_working() {
    {
      std::lock_guard lock(mutex);
      --working;
    }
    ended.notify_all();
  }
  // A share of the returned pieces for a worker with nothing to do, who then counts as working.
  // Every worker may take one, the one that gave them back too once it is free; small shares,
  // so that the workers that came first do not end last.
  std::vector<std::size_t> take_returned() {
    std::lock_guard lock(mutex);
    const std::size_t parts = 2 * watches.size();
    const std::size_t share = (returned.size() + parts - 1) / parts;
    std::vector<std::size_t> taken;
    while (!returned.empty() && taken.size() < share) {
      taken.push_back(returned.front());
      returned.pop_front();
    }
    if (!taken.empty()) ++working;
    return taken;
  }
  // Waits a moment for something to do; false when no worker fetches any more and nothing is
  // returned, so that none ever will.
  bool wait_for_work() {
    std::unique_lock lock(mutex);
    ended.wait_for(lock, kIdleLook, [&] { return !returned.empty() || working == 0 || stop; });
    return working > 0 || !returned.empty();
  }
  std::uint64_t progress_sum() const {
    std::uint64_t sum = 0;
    for (const auto& bytes : progress) sum += bytes.load(std::memory_order_relaxed);
    return sum;
  }
};

// Everything the piece steps of one file work with.
struct PieceJob {
  const DownloadContext& context;
  const FileEntry& entry;
  const StagePaths& paths;
  const std::string url;
  platform::PositionalFile& target;
  InOrderHasher& whole;
  SharedState& shared;
  bool has_old_whole;  // sha.part is an earlier whole-file download, not an assembly
  const StagedPieces& staged;
};

// A thread's buffer for reading pieces from disk, allocated once.
using ReadBlock = std::unique_ptr<char[]>;

// Feeds the piece's range of `source` (from `offset`) into the fill through `block`; false when
// the source holds fewer bytes or cannot be read.
template <class ReadAt>
bool fill_from(ReadAt&& read_at, std::uint64_t offset, std::uint64_t length, PieceFill& fill,
               char* block) {
  while (length > 0) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(length, kReadBlock));
    auto got = read_at(offset, block, want);
    if (!got || *got != want) return false;
    fill.take(std::string_view(block, want));
    offset += want;
    length -= want;
  }
  return true;
}

// Takes the piece from a file on disk when its bytes there hash right: `source` holds them at
// the piece's own offset (`source_offset` = the piece's start), or, for an older stage, alone.
bool take_from_file(const PieceJob& job, const Piece& piece, const std::filesystem::path& source,
                    std::uint64_t source_offset, char* block) {
  auto reader = platform::FileReader::open_regular(source);
  if (!reader) return false;
  PieceFill fill(job.target, piece, job.whole, job.shared.progress[piece.index],
                 PieceFill::Write::yes);
  const auto read_at = [&](std::uint64_t offset, char* buffer,
                           std::size_t size) -> Result<std::size_t, std::error_code> {
    if (const std::error_code error = reader->seek(offset)) return fail(error);
    std::size_t total = 0;
    while (total < size) {
      auto got = reader->read(buffer + total, size - total);
      if (!got) return fail(got.error());
      if (*got == 0) break;
      total += *got;
    }
    return total;
  };
  if (!fill_from(read_at, source_offset, piece.length, fill, block) || !fill.verified() ||
      record_piece(job.paths, piece.index, piece.sha256)) {
    job.shared.progress[piece.index] = 0;
    return false;
  }
  fill.hand_over();
  return true;
}

// Checks the piece where it already lies in the file being assembled; with `record` it is
// entered in the record of verified pieces before it counts.
bool take_in_place(const PieceJob& job, const Piece& piece, bool record, char* block) {
  PieceFill fill(job.target, piece, job.whole, job.shared.progress[piece.index],
                 PieceFill::Write::already_in_place);
  const auto read_at = [&](std::uint64_t offset, char* buffer, std::size_t size) {
    return job.target.read_at(offset, buffer, size);
  };
  if (!fill_from(read_at, piece.start, piece.length, fill, block) || !fill.verified() ||
      (record && record_piece(job.paths, piece.index, piece.sha256))) {
    job.shared.progress[piece.index] = 0;
    return false;
  }
  fill.hand_over();
  return true;
}

// Copies the piece from the installed file, whose piece at the same place hashes the same by
// its recorded hash: the system copies it and only the whole-file hash reads it.
bool copy_installed(const PieceJob& job, const Piece& piece) {
  const auto& recorded = job.context.installed_pieces;
  if (piece.index >= recorded.size() || recorded[piece.index] != piece.sha256) return false;
  auto reader = platform::FileReader::open_regular(job.context.installed);
  if (!reader) return false;
  {
    std::lock_guard one_at_a_time(job.shared.installed_copy);
    if (job.target.copy_from(*reader, piece.start, piece.start, piece.length)) return false;
  }
  if (record_piece(job.paths, piece.index, piece.sha256)) return false;
  job.target.start_writeback(piece.start, piece.length);
  // The installed file is deleted once the update is in place, so its pages are not needed
  // again; letting them go piece by piece spares the system reclaiming them all at once (see
  // the one-byte update in bench/speed.sh).
  reader->release_cached(piece.start, piece.length);
  job.shared.taken_on_trust = true;
  job.shared.progress[piece.index] = piece.length;
  job.whole.piece_done(piece.index, std::nullopt);
  return true;
}

// A piece verified earlier, salvaged from an earlier whole-file download, kept by an older
// launcher as a file of its own, still right in the installed file, or verified for another
// version of the file in the stage: no transfer needed.
bool piece_on_disk(const PieceJob& job, const Piece& piece, char* block) {
  if (piece_recorded(job.paths, piece.index, piece.sha256)) {
    if (take_in_place(job, piece, false, block)) return true;
    remove_quietly(job.paths.piece(piece.index));
  } else if (regular_file_size(job.paths.piece(piece.index)) == piece.length) {
    if (take_from_file(job, piece, job.paths.piece(piece.index), 0, block)) return true;
    remove_quietly(job.paths.piece(piece.index));
  }
  if (job.has_old_whole) {
    if (const auto held = job.target.size(); held && *held >= piece.start + piece.length) {
      if (take_in_place(job, piece, true, block)) return true;
    }
  }
  if (!job.context.installed.empty()) {
    if (copy_installed(job, piece)) return true;
    if (job.context.installed_pieces.empty() &&
        take_from_file(job, piece, job.context.installed, piece.start, block)) {
      return true;
    }
  }
  const auto [first, last] = job.staged.equal_range(piece.sha256);
  for (auto found = first; found != last; ++found) {
    if (take_from_file(job, piece, found->second.file, found->second.offset, block)) return true;
  }
  return false;
}

std::string size_message(const Piece& piece, std::size_t piece_count, std::uint64_t size) {
  return "piece " + std::to_string(piece.index + 1) + " of " + std::to_string(piece_count) + ": " +
         std::to_string(size) + " of " + std::to_string(piece.length) + " bytes";
}

// Fetches the piece on its own, from attempt `first` on; `last_error` is that of the attempt
// before, if any.
Result<void, UpdateError> fetch_piece(const PieceJob& job, const Piece& piece, std::uint32_t first,
                                      UpdateError last_error) {
  const DownloadContext& context = job.context;
  const std::string& path = job.entry.path;
  PieceClaim& claim = job.shared.claims[piece.index];
  const auto duplicate_has_it = [&] { return claim.owner() == PieceClaim::Owner::duplicate; };
  for (std::uint32_t attempt = first; attempt <= context.options.retries; ++attempt) {
    if (duplicate_has_it()) return {};
    if (job.shared.ranges_ignored || !pause_before(context, attempt)) break;
    PieceFill fill(job.target, piece, job.whole, job.shared.progress[piece.index],
                   PieceFill::Write::yes, &claim);
    const auto fetched = context.transport.stream_range(
        job.url, piece.start, piece.start + piece.length,
        [&](std::string_view bytes) { fill.take(bytes); }, context.stop);
    if (const std::error_code error = fill.write_error()) {
      return fail(UpdateError::disk(path + ": " + system_text(error)));
    }
    if (!fetched) {
      last_error = download_failure(path, fetched.error());
      // The server would send the next attempt to the same address.
      if (fetched.error().insecure_redirect) break;
      // No retry makes a server that ignores ranges send one; the file is taken whole instead.
      // An answer too long to be the range may be the whole file or one bad answer: a second
      // one for the file settles it.
      if (fetched.error().range_ignored &&
          (fetched.error().http_status == 200 || job.shared.long_answers.fetch_add(1) > 0)) {
        job.shared.ranges_ignored = true;
        break;
      }
      continue;
    }
    if (fill.received() != piece.length) {
      last_error = UpdateError::download(
          path,
          size_message(piece, job.entry.chunks.size(), std::min(fill.received(), piece.length)));
      continue;
    }
    if (!fill.verified()) {
      last_error = UpdateError::corrupt(path);
      continue;
    }
    if (!fill.claim()) return {};
    if (const std::error_code error = record_piece(job.paths, piece.index, piece.sha256)) {
      return fail(UpdateError::disk("stage: " + system_text(error)));
    }
    fill.hand_over();
    return {};
  }
  if (duplicate_has_it()) return {};
  job.shared.progress[piece.index] = 0;
  return fail(std::move(last_error));
}

// The lengths of the pieces of a file, in order.
std::vector<std::uint64_t> piece_lengths(const FileEntry& entry) {
  std::vector<std::uint64_t> lengths;
  lengths.reserve(entry.chunks.size());
  const std::uint64_t chunk = *entry.chunk;
  for (std::size_t i = 0; i < entry.chunks.size(); ++i) {
    const std::uint64_t start = i * chunk;
    lengths.push_back(std::min(start + chunk, entry.size) - start);
  }
  return lengths;
}

Piece piece_at(const FileEntry& entry, std::size_t index) {
  const std::uint64_t start = index * *entry.chunk;
  return Piece{index, start, std::min(start + *entry.chunk, entry.size) - start,
               entry.chunks[index]};
}

// What became of the pieces of one stream: those before `reached` were answered, the ones in
// `failed` wrongly; the piece at `reached` (if any) met `error`.
struct StreamOutcome {
  std::size_t reached = 0;
  std::vector<std::pair<std::size_t, UpdateError>> failed;  // position in the batch, error
  std::optional<UpdateError> error;
  bool ranges_ignored = false;
  bool fatal = false;  // `error` ends the file at once: the disk failed, or no retry can help
};

// Fetches the pieces of `batch` one after another over one transfer, each verified as it ends,
// and keeps `watch` up to date with where the transfer is. A piece that a duplicate has taken
// counts as done.
StreamOutcome stream_pieces(const PieceJob& job, const std::vector<Piece>& batch,
                            StreamWatch& watch) {
  const DownloadContext& context = job.context;
  const std::string& path = job.entry.path;
  std::vector<ByteRange> ranges;
  std::vector<std::size_t> indices;
  ranges.reserve(batch.size());
  for (const Piece& piece : batch) {
    ranges.push_back({piece.start, piece.start + piece.length});
    indices.push_back(piece.index);
  }
  const std::stop_token stop = watch.begin(std::move(indices), StreamWatch::Clock::now());
  const std::stop_callback follow_run(context.stop, [&watch] { watch.stop(); });
  const auto taken_by_duplicate = [&](const Piece& piece) {
    return job.shared.claims[piece.index].owner() == PieceClaim::Owner::duplicate;
  };

  StreamOutcome outcome;
  std::optional<PieceFill> fill;
  std::size_t filling = batch.size();
  const auto fill_for = [&](std::size_t position) -> PieceFill& {
    if (filling != position) {
      fill.reset();
      const Piece& piece = batch[position];
      fill.emplace(job.target, piece, job.whole, job.shared.progress[piece.index],
                   PieceFill::Write::yes, &job.shared.claims[piece.index]);
      filling = position;
    }
    return *fill;
  };
  const RangeSink sink{[&](std::size_t position, std::string_view bytes) {
                         watch.bytes_arrived(StreamWatch::Clock::now());
                         fill_for(position).take(bytes);
                       },
                       [&](std::size_t position) {
                         PieceFill& done = fill_for(position);
                         const Piece& piece = batch[position];
                         outcome.reached = position + 1;
                         watch.piece_ended(position, StreamWatch::Clock::now());
                         if (const std::error_code error = done.write_error()) {
                           outcome.error = UpdateError::disk(path + ": " + system_text(error));
                           outcome.fatal = true;
                           return false;
                         }
                         if (!done.verified()) {
                           if (!taken_by_duplicate(piece)) {
                             job.shared.progress[piece.index] = 0;
                             outcome.failed.emplace_back(position, UpdateError::corrupt(path));
                           }
                         } else if (!done.claim()) {
                           // The duplicate's copy is in place.
                         } else if (const std::error_code error =
                                        record_piece(job.paths, piece.index, piece.sha256)) {
                           outcome.error = UpdateError::disk("stage: " + system_text(error));
                           outcome.fatal = true;
                           return false;
                         } else {
                           done.hand_over();
                           job.shared.verified[piece.index] = true;
                         }
                         fill.reset();
                         filling = batch.size();
                         // A rescued stream ends with the piece it was stuck on.
                         return !job.shared.stop && !context.stop.stop_requested() &&
                                !watch.rescued_at();
                       }};
  const auto streamed = context.transport.stream_ranges(job.url, ranges, sink, stop);
  watch.end();
  if (fill && filling < batch.size()) {
    if (const std::error_code error = fill->write_error(); error && !outcome.fatal) {
      outcome.error = UpdateError::disk(path + ": " + system_text(error));
      outcome.fatal = true;
    }
    if (!taken_by_duplicate(batch[filling])) job.shared.progress[batch[filling].index] = 0;
    fill.reset();
  }
  if (!streamed && !outcome.fatal) {
    outcome.error = download_failure(path, streamed.error());
    outcome.ranges_ignored = streamed.error().range_ignored;
    outcome.fatal = streamed.error().insecure_redirect;
  }
  return outcome;
}

// Most ranges asked of one transfer: a few hundred MiB of 8 MiB pieces, so that a transfer's
// command line stays short and a failure costs little.
constexpr std::size_t kRangesPerStream = 32;

// The pieces of one thread, fetched a stream at a time; a piece that fails in a stream is
// tried again on its own. A thread with nothing left to do helps the others: it takes pieces
// that a stalled stream gave back, and fetches the piece a stream has stalled on a second time
// (never more than once a piece), so that a stuck connection costs seconds, not curl's limit.
class PieceWorker {
 public:
  PieceWorker(const PieceJob& job, std::size_t first, std::size_t stride, std::size_t count)
      : job_(job), own_(first) {
    for (std::size_t index = first; index < count; index += stride) todo_.push_back(index);
  }

  void run() {
    work_through_todo();
    help_the_others();
  }

 private:
  bool stopped() const { return job_.shared.stop || job_.context.stop.stop_requested(); }

  void work_through_todo() {
    while (!stopped() && !todo_.empty()) {
      std::vector<Piece> batch = next_batch();
      if (!batch.empty()) fetch_batch(batch);
    }
  }

  void fetch_batch(const std::vector<Piece>& batch) {
    SharedState& shared = job_.shared;
    StreamWatch& watch = shared.watches[own_];
    StreamOutcome outcome = stream_pieces(job_, batch, watch);
    if (outcome.fatal) {
      shared.record_failure(std::move(*outcome.error));
      return;
    }
    if (outcome.ranges_ignored) {
      // No retry makes such a server send a range; the file is taken whole instead.
      shared.ranges_ignored = true;
      shared.stop = true;
      return;
    }
    for (auto& [position, error] : outcome.failed) {
      if (!retry(batch[position], std::move(error))) return;
    }
    if (outcome.reached >= batch.size() || stopped()) return;
    UpdateError error =
        outcome.error.value_or(UpdateError::download(job_.entry.path, "the transfer ended"));
    if (const auto stalled = watch.rescued_at()) {
      // The pieces after the one the stream was stuck on were shared out when its duplicate
      // started; that one is tried again unless the stream or the duplicate has it.
      if (outcome.reached <= *stalled) retry(batch[*stalled], std::move(error));
      return;
    }
    // The stream ended early, on a failure of the piece it had reached.
    if (!retry(batch[outcome.reached], std::move(error))) return;
    for (std::size_t i = batch.size(); i > outcome.reached + 1; --i) {
      todo_.push_front(batch[i - 1].index);
    }
  }

  void help_the_others() {
    SharedState& shared = job_.shared;
    shared.stop_working();
    while (!stopped()) {
      if (const std::vector<std::size_t> taken = shared.take_returned(); !taken.empty()) {
        for (const std::size_t index : taken) {
          // Its first worker looked for it on disk already.
          looked_on_disk_.insert(index);
          todo_.push_back(index);
        }
        work_through_todo();
        shared.stop_working();
      } else if (!duplicate_a_stalled_piece() && !shared.wait_for_work()) {
        return;
      }
    }
  }

  // Fetches the piece another worker's stream has waited on too long, if there is one.
  bool duplicate_a_stalled_piece() {
    SharedState& shared = job_.shared;
    const auto now = StreamWatch::Clock::now();
    for (std::size_t worker = 0; worker < shared.watches.size(); ++worker) {
      if (worker == own_) continue;
      const auto index = shared.watches[worker].stalled_piece(now);
      if (!index || shared.verified[*index]) continue;
      PieceClaim& claim = shared.claims[*index];
      const auto stop = claim.start_duplicate();
      if (!stop) continue;
      const auto after = shared.watches[worker].rescue(*index);
      if (!after) {
        // The stream moved on meanwhile.
        claim.end_duplicate();
        return true;
      }
      // The other workers take them while this one fetches the stalled piece.
      if (!after->empty()) shared.give_back(*after);
      fetch_duplicate(piece_at(job_.entry, *index), *stop, shared.watches[worker]);
      return true;
    }
    return false;
  }

  // A second transfer of a stalled piece. Its copy is kept only when it is verified before the
  // stream's, and the stream is then ended; otherwise the stream goes on as if it had not been.
  void fetch_duplicate(const Piece& piece, std::stop_token stop, StreamWatch& stalled) {
    SharedState& shared = job_.shared;
    PieceClaim& claim = shared.claims[piece.index];
    const std::stop_callback follow_run(job_.context.stop, [&claim] { claim.end_duplicate(); });
    PieceFill fill(job_.target, piece, job_.whole, shared.progress[piece.index],
                   PieceFill::Write::when_claimed, &claim);
    const auto fetched = job_.context.transport.stream_range(
        job_.url, piece.start, piece.start + piece.length,
        [&](std::string_view bytes) { fill.take(bytes); }, stop);
    if (!fetched || !fill.verified() || !fill.claim()) return;
    // The stalled stream ends at once: handing the piece over may hash much of the file that
    // waited behind it.
    stalled.end_stalled(piece.index);
    if (const std::error_code error = fill.write_error()) {
      shared.record_failure(UpdateError::disk(job_.entry.path + ": " + system_text(error)));
      return;
    }
    if (const std::error_code error = record_piece(job_.paths, piece.index, piece.sha256)) {
      shared.record_failure(UpdateError::disk("stage: " + system_text(error)));
      return;
    }
    fill.hand_over();
    shared.verified[piece.index] = true;
  }

  // The next pieces to fetch, leaving out those already on disk. The fetch starts at the first
  // piece on disk after one to fetch: the whole-file hash would wait for the fetched piece while
  // the rest of this worker's pieces were taken from the disk first.
  std::vector<Piece> next_batch() {
    std::vector<Piece> batch;
    while (!todo_.empty() && batch.size() < kRangesPerStream && !job_.shared.stop) {
      const std::size_t index = todo_.front();
      todo_.pop_front();
      const Piece piece = piece_at(job_.entry, index);
      if (!looked_on_disk_.insert(index).second || !piece_on_disk(job_, piece, block_.get())) {
        batch.push_back(piece);
        continue;
      }
      job_.shared.verified[index] = true;
      if (!batch.empty()) break;
    }
    return batch;
  }

  bool retry(const Piece& piece, UpdateError error) {
    auto fetched = fetch_piece(job_, piece, 1, std::move(error));
    if (!fetched) {
      job_.shared.record_failure(std::move(fetched).error());
      return false;
    }
    job_.shared.verified[piece.index] = true;
    return true;
  }

  const PieceJob& job_;
  const std::size_t own_;  // this worker's watch
  ReadBlock block_{new char[kReadBlock]};
  std::deque<std::size_t> todo_;
  std::set<std::size_t> looked_on_disk_;
};

std::size_t worker_count(const DownloadOptions& options, std::size_t piece_count) {
  return std::min<std::uint64_t>(std::max<std::uint64_t>(options.workers, 1), piece_count);
}

void run_piece_threads(const PieceJob& job) {
  SharedState& shared = job.shared;
  const std::size_t thread_count = shared.watches.size();
  const std::size_t piece_count = shared.verified.size();
  // Each thread takes every thread_count-th piece, so the threads work side by side near the
  // start of the file and the whole-file hash keeps up with them from memory.
  const auto worker = [&](std::size_t first) {
    PieceWorker(job, first, thread_count, piece_count).run();
    shared.thread_ended();
  };
  shared.running = thread_count;
  std::vector<std::jthread> threads;
  threads.reserve(thread_count);
  for (std::size_t i = 0; i < thread_count; ++i) threads.emplace_back(worker, i);
  std::unique_lock lock(shared.mutex);
  while (shared.running > 0) {
    lock.unlock();
    report_bytes(job.context, job.context.done_before + shared.progress_sum());
    lock.lock();
    shared.ended.wait_for(lock, kDisplayInterval, [&] { return shared.running == 0; });
  }
}

// Splits one whole-file answer into the pieces as it passes: a piece verified before is passed
// over (its bytes are in place already), any other is written, checked and recorded on its own,
// so nothing verified is thrown away and a damaged piece costs only itself.
class WholeAnswerSplitter {
 public:
  WholeAnswerSplitter(const PieceJob& job, const std::vector<std::uint64_t>& lengths)
      : job_(job), lengths_(lengths) {}
  ~WholeAnswerSplitter() { drop_unfinished(); }
  WholeAnswerSplitter(const WholeAnswerSplitter&) = delete;
  WholeAnswerSplitter& operator=(const WholeAnswerSplitter&) = delete;

  void take(std::string_view bytes) {
    while (!bytes.empty() && index_ < lengths_.size() && !error_) {
      const std::uint64_t left = lengths_[index_] - taken_;
      const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left, bytes.size()));
      if (!job_.shared.verified[index_]) fill().take(bytes.substr(0, count));
      bytes.remove_prefix(count);
      taken_ += count;
      if (taken_ == lengths_[index_]) end_piece();
    }
  }
  // Whether a piece came wrong in this answer.
  bool damaged() const { return damaged_; }
  // A write or record that failed: the disk's error, which ends the download.
  std::optional<UpdateError> error() const { return error_; }

 private:
  PieceFill& fill() {
    if (!fill_) {
      piece_.emplace(piece_at(job_.entry, index_));
      fill_.emplace(job_.target, *piece_, job_.whole, job_.shared.progress[index_],
                    PieceFill::Write::yes);
    }
    return *fill_;
  }
  void end_piece() {
    if (fill_) {
      if (const std::error_code write_failure = fill_->write_error()) {
        error_ = UpdateError::disk(job_.entry.path + ": " + system_text(write_failure));
      } else if (!fill_->verified()) {
        damaged_ = true;
        job_.shared.progress[index_] = 0;
      } else if (const std::error_code failure = record_piece(job_.paths, index_, piece_->sha256)) {
        error_ = UpdateError::disk("stage: " + system_text(failure));
      } else {
        fill_->hand_over();
        job_.shared.verified[index_] = true;
      }
      fill_.reset();
    }
    ++index_;
    taken_ = 0;
  }
  void drop_unfinished() {
    if (fill_) job_.shared.progress[index_] = 0;
    fill_.reset();
  }

  const PieceJob& job_;
  const std::vector<std::uint64_t>& lengths_;
  std::size_t index_ = 0;
  std::uint64_t taken_ = 0;
  std::optional<Piece> piece_;
  std::optional<PieceFill> fill_;
  bool damaged_ = false;
  std::optional<UpdateError> error_;
};

bool all_verified(const SharedState& shared) {
  return std::all_of(shared.verified.begin(), shared.verified.end(),
                     [](const std::atomic<bool>& verified) { return verified.load(); });
}

// The whole-file way for a server that answers ranges with the whole file: whole answers, each
// split into the pieces, until every piece is verified.
Result<void, UpdateError> fill_from_whole_answers(const PieceJob& job,
                                                  const std::vector<std::uint64_t>& lengths) {
  const DownloadContext& context = job.context;
  UpdateError last_error =
      UpdateError::download(job.entry.path, "the server sent the whole file instead of the range");
  for (std::uint32_t attempt = 0; attempt <= context.options.retries; ++attempt) {
    if (all_verified(job.shared)) return {};
    if (!pause_before(context, attempt)) break;
    WholeAnswerSplitter splitter(job, lengths);
    auto last_report = std::chrono::steady_clock::now();
    const auto fetched = context.transport.stream_file(
        job.url, 0, job.entry.size,
        [&](std::string_view bytes) {
          splitter.take(bytes);
          if (const auto now = std::chrono::steady_clock::now();
              now - last_report >= kDisplayInterval) {
            last_report = now;
            report_bytes(context, context.done_before + job.shared.progress_sum());
          }
        },
        context.stop);
    if (auto failure = splitter.error()) return fail(std::move(*failure));
    if (!fetched) {
      last_error = download_failure(job.entry.path, fetched.error());
      // The server would send the next attempt to the same address.
      if (fetched.error().insecure_redirect) break;
    } else if (splitter.damaged()) {
      last_error = UpdateError::corrupt(job.entry.path);
    }
  }
  if (all_verified(job.shared)) return {};
  return fail(std::move(last_error));
}

}  // namespace

Result<void, UpdateError> download_pieces(const DownloadContext& context, const FileEntry& entry,
                                          const StagePaths& paths) {
  std::error_code error;
  const bool had_piece_folder = std::filesystem::is_directory(paths.piece_folder, error);
  std::filesystem::create_directories(paths.piece_folder, error);
  if (error) {
    return fail(UpdateError::disk("create the piece folder: " + system_text(error)));
  }
  const auto disk_error = [&](const std::error_code& failure) {
    return fail(UpdateError::disk(entry.path + ": " + system_text(failure)));
  };
  // Without a piece folder, a sha.part can only be an earlier whole-file download.
  const bool has_old_whole = !had_piece_folder && regular_file_size(paths.whole_part).has_value();
  auto target = platform::PositionalFile::open(paths.whole_part);
  if (!target) return disk_error(target.error());

  const std::vector<std::uint64_t> lengths = piece_lengths(entry);
  InOrderHasher whole(lengths, kKeptBytesBudget, *target);
  SharedState shared(lengths.size(), worker_count(context.options, lengths.size()));
  const StagedPieces staged = find_staged_pieces(context.data.stage(), entry.sha256, *entry.chunk);
  const PieceJob job{context, entry, paths,  file_address(context.manifest_url, entry.sha256),
                     *target, whole, shared, has_old_whole,
                     staged};
  run_piece_threads(job);

  if (shared.ranges_ignored) {
    // Verified pieces and their record stay, whatever the whole answers bring.
    if (auto filled = fill_from_whole_answers(job, lengths); !filled) return filled;
  } else if (shared.first_error) {
    // Verified pieces and their record stay for the next run.
    return fail(std::move(*shared.first_error));
  }
  auto digest = whole.finish();
  if (!digest) return disk_error(digest.error());
  if (const std::error_code failure = target->resize(entry.size)) return disk_error(failure);
  if (const std::error_code failure = target->close()) return disk_error(failure);
  if (*digest != entry.sha256) {
    remove_quietly(paths.whole_part);
    static_cast<void>(platform::remove_tree(paths.piece_folder));
    if (shared.taken_on_trust) {
      // The installed file no longer holds what its recorded hashes say: once more, reading
      // and checking every piece taken from it.
      DownloadContext careful = context;
      careful.installed_pieces.clear();
      return download_pieces(careful, entry, paths);
    }
    return fail(UpdateError::corrupt(entry.path));
  }
  if (const std::error_code failure = move_replacing(paths.whole_part, paths.verified)) {
    return disk_error(failure);
  }
  static_cast<void>(platform::remove_tree(paths.piece_folder));
  report_bytes(context, context.done_before + entry.size);
  return {};
}

}  // namespace quarnel::download_detail
