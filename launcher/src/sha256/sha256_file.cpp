/*
 * Computes SHA-256 digests with libgcrypt for files and for bytes in memory. One loop reads a file
 * block by block and passes each block to a callback. That callback feeds either a single hasher
 * or a splitter, which gives the same bytes to a whole-file hasher and to a hasher for the current
 * piece. A read error discards the partial digests and is returned instead. A hasher is fed in
 * order and finished once.
 */
#include "sha256/sha256_file.h"

#include <gcrypt.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/files/file_reader.h"
#include "sha256/crypto_library.h"

namespace quarnel {
namespace {

constexpr std::uint64_t kBlock = 1 << 20;

// The high four bits come first, so the byte 0xAF becomes "af".
std::string hex_digest(const unsigned char* digest, unsigned int size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    text.push_back(kDigits[digest[i] >> 4]);
    text.push_back(kDigits[digest[i] & 0x0F]);
  }
  return text;
}

// Opens the file and hands all of its bytes to `take`, block by block; the first failure.
template <class Take>
std::error_code read_through(const std::filesystem::path& path, Take&& take) {
  auto reader = platform::FileReader::open_regular(path);
  if (!reader) return reader.error();
  std::vector<char> buffer(kBlock);
  for (;;) {
    const auto read = reader->read(buffer.data(), buffer.size());
    if (!read) return read.error();
    // A read of zero bytes is the end of the file. An empty file never reaches `take`, and its
    // digest is that of no bytes.
    if (*read == 0) return {};
    take(buffer.data(), *read);
  }
}

// Hashes the bytes of a file, block by block, into the whole digest and into the digests of the
// pieces they belong to.
class PieceSplitter {
 public:
  explicit PieceSplitter(std::uint64_t piece_size) : piece_size_(piece_size) {}

  void take(const char* bytes, std::size_t size) {
    whole_.update(bytes, size);
    while (size > 0) {
      // A piece is opened only when bytes are waiting for it, so a file that ends exactly on a
      // piece boundary gets no extra empty piece.
      if (!piece_) piece_.emplace();
      // The minimum is taken in 64 bits and is at most `size`, so the cast loses nothing. With
      // pieces of 1.5 MiB, the second 1 MiB block is split: 512 KiB complete piece 0 and the rest
      // starts piece 1.
      const auto part =
          static_cast<std::size_t>(std::min<std::uint64_t>(size, piece_size_ - in_piece_));
      piece_->update(bytes, part);
      in_piece_ += part;
      bytes += part;
      size -= part;
      if (in_piece_ == piece_size_) end_piece();
    }
  }

  FileDigests finish() {
    // The last piece may be shorter than the others and is still open here.
    if (piece_) end_piece();
    digests_.whole = whole_.finish();
    return std::move(digests_);
  }

 private:
  void end_piece() {
    // The digest must be taken before the reset destroys its hasher.
    digests_.pieces.push_back(piece_->finish());
    piece_.reset();
    in_piece_ = 0;
  }

  std::uint64_t piece_size_;
  std::uint64_t in_piece_ = 0;
  Sha256Hasher whole_;
  std::optional<Sha256Hasher> piece_;
  FileDigests digests_;
};

}  // namespace

Sha256Hasher::Sha256Hasher() : context_(nullptr) {
  ensure_crypto_library();
  // Opening a handle for a built-in algorithm fails only when memory runs out.
  if (gcry_md_open(&context_, GCRY_MD_SHA256, 0) != 0) std::abort();
}

Sha256Hasher::~Sha256Hasher() { gcry_md_close(context_); }

void Sha256Hasher::update(const char* bytes, std::size_t size) {
  // An empty view may carry a null pointer; it is not passed on.
  if (size > 0) gcry_md_write(context_, bytes, size);
}

std::string Sha256Hasher::finish() {
  // Reading finalises the digest. The 32 bytes belong to the context, so they are turned into text
  // while it is still open.
  return hex_digest(gcry_md_read(context_, GCRY_MD_SHA256), 32);
}

Result<std::string, std::error_code> sha256_file(const std::filesystem::path& path) {
  Sha256Hasher hasher;
  const std::error_code error =
      read_through(path, [&](const char* bytes, std::size_t size) { hasher.update(bytes, size); });
  if (error) return fail(error);
  return hasher.finish();
}

Result<FileDigests, std::error_code> sha256_file_pieces(const std::filesystem::path& path,
                                                        std::uint64_t piece_size) {
  PieceSplitter splitter(piece_size);
  const std::error_code error =
      read_through(path, [&](const char* bytes, std::size_t size) { splitter.take(bytes, size); });
  if (error) return fail(error);
  return splitter.finish();
}

std::string sha256_hex(std::string_view bytes) {
  Sha256Hasher hasher;
  hasher.update(bytes.data(), bytes.size());
  return hasher.finish();
}

}  // namespace quarnel
