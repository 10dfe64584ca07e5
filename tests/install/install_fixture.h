#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "config/client_target.h"
#include "config/data_folder.h"
#include "manifest/native_list.h"
#include "sha256/sha256_file.h"
#include "temp_folder.h"

namespace quarnel {

// A client folder inside a temporary folder, so that tests can also place files beside it,
// outside the client's reach.
class ClientFolder {
 public:
  explicit ClientFolder(ClientKind kind = ClientKind::main) {
    config_.folder = temp_.path() / "client";
    config_.client = kind;
    config_.layout = kind == ClientKind::unity ? FileLayout::tree : FileLayout::flat;
    std::filesystem::create_directories(data().path());
  }

  const ClientTarget& config() const { return config_; }
  std::filesystem::path folder() const { return config_.folder; }
  DataFolder data() const { return DataFolder(config_.folder); }
  std::filesystem::path stage() const { return data().stage(); }
  std::filesystem::path backup() const { return data().backup(); }
  // The temporary folder that holds the client folder.
  const TempFolder& outside() const { return temp_; }

  std::filesystem::path put(const std::filesystem::path& relative, std::string_view bytes) const {
    return temp_.write(std::filesystem::path("client") / relative, bytes);
  }
  std::string read(const std::filesystem::path& relative) const {
    return temp_.read(std::filesystem::path("client") / relative);
  }
  bool has(const std::filesystem::path& relative) const {
    std::error_code error;
    return std::filesystem::symlink_status(folder() / relative, error).type() !=
           std::filesystem::file_type::not_found;
  }

  // Puts the content into the stage folder under its SHA-256 and returns the list entry that
  // installs it at the path.
  FileEntry stage_file(std::string path, std::string_view content) const {
    FileEntry entry;
    entry.path = std::move(path);
    entry.sha256 = sha256_hex(content);
    entry.size = content.size();
    put(DataFolder(std::filesystem::path()).stage() / entry.sha256, content);
    return entry;
  }

 private:
  TempFolder temp_;
  ClientTarget config_;
};

}  // namespace quarnel
