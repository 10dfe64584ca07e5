#include "file_store.h"

#include "common/file_text.h"
#include "platform/files/atomic_file.h"
#include "sha256/sha256_file.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

bool holds_content(const fs::path& path, const SourceFile& file) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(path, error))) return false;
  if (fs::file_size(path, error) != file.size || error) return false;
  const auto sha = sha256_file(path);
  return sha && sha.value() == file.sha256;
}

Result<void, std::string> store_file(const fs::path& out, const SourceFile& file) {
  const fs::path target = stored_file_path(out, file.sha256);
  if (holds_content(target, file)) return {};
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error)
    return fail("cannot create " + target.parent_path().string() + ": " + system_text(error));
  const fs::path copy = fs::path(target.string() + ".tmp");
  fs::copy_file(file.source, copy, fs::copy_options::overwrite_existing, error);
  if (error) return fail("cannot copy " + file.source.string() + ": " + system_text(error));
  if (!holds_content(copy, file)) {
    fs::remove(copy, error);
    return fail(file.source.string() + " changed while it was published; nothing was listed");
  }
  fs::rename(copy, target, error);
  if (error) return fail("cannot store " + target.string() + ": " + system_text(error));
  return {};
}

}  // namespace

fs::path stored_file_path(const fs::path& out, const std::string& sha256) {
  return out / "native" / sha256.substr(0, 2) / sha256;
}

Result<void, std::string> store_files(const fs::path& out, const std::vector<SourceFile>& files) {
  for (const SourceFile& file : files) {
    if (auto stored = store_file(out, file); !stored) return stored;
  }
  return {};
}

fs::path history_folder(const fs::path& out) { return out / "history"; }

Result<void, std::string> write_manifest(const fs::path& out, const std::string& envelope,
                                         std::uint64_t version) {
  const fs::path history = history_folder(out);
  std::error_code error;
  fs::create_directories(history, error);
  if (error) return fail("cannot create " + history.string() + ": " + system_text(error));
  for (const fs::path& target :
       {history / (std::to_string(version) + ".json"), out / "manifest.json"}) {
    const auto written = platform::replace_file_atomically(target, envelope);
    if (!written) {
      return fail("cannot write " + target.string() + ": " + system_text(written.error().error));
    }
  }
  return {};
}

}  // namespace quarnel::publish
