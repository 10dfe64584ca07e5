#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace quarnel {

// Every failure that can reach the user. The numbers of the kinds are fixed.
struct UpdateError {
  enum class Kind : std::uint8_t {
    Network = 0,         // message
    Http = 1,            // status
    NotPublished = 2,    //
    BadSignature = 3,    //
    BadList = 4,         // text = detail
    Older = 5,           // server, installed
    Corrupt = 6,         // path
    Download = 7,        // path, message
    InstallFailed = 8,   // message
    RollbackFailed = 9,  // message
    Config = 10,         // text = detail
    GameMissing = 11,    // path = program
    Disk = 12,           // text = detail
    NoSpace = 13,        // needed, free
    DevUnity = 14,       //
  };

  // Why the run failed, where a decision or the words of the message hang on it; never shown
  // itself, so the texts stay free to change.
  enum class Cause : std::uint8_t {
    none,
    folder_busy,        // another run held the game folder: its files may be moving
    stopped,            // a stop request ended the run
    file_held,          // another program keeps a file open that the swap must move
    data_folder_gone,   // the launcher's data folder was deleted under the run
    config_too_large,   // launcher.json is larger than `first` bytes
    list_too_large,     // the manifest is larger than `first` bytes
    insecure_redirect,  // Network or Download: the server redirected to an address not https
    cannot_start,       // Disk: the system refused to run the program at `path`
  };

  Kind kind = Kind::Network;
  Cause cause = Cause::none;
  std::string text;     // the message or detail of the kinds that carry one
  std::string path;     // Corrupt and Download: the listed path; GameMissing: the program name;
                        // a held file (Disk): its path
  std::string holders;  // a held file (Disk): the programs that hold it, when known
  std::uint16_t status = 0;
  std::uint64_t first = 0;   // Older: server version; NoSpace: bytes needed; too large: bound
  std::uint64_t second = 0;  // Older: installed version; NoSpace: bytes free

  static UpdateError network(std::string message) { return with_text(Kind::Network, message); }
  static UpdateError http(std::uint16_t status) {
    UpdateError e = of(Kind::Http);
    e.status = status;
    return e;
  }
  static UpdateError not_published() { return of(Kind::NotPublished); }
  static UpdateError bad_signature() { return of(Kind::BadSignature); }
  static UpdateError bad_list(std::string detail) { return with_text(Kind::BadList, detail); }
  // A manifest larger than the `bound` bytes the launcher fetches; none of it is used.
  static UpdateError list_too_large(std::uint64_t bound) {
    return with_numbers(Kind::BadList, bound, 0).because(Cause::list_too_large);
  }
  static UpdateError older(std::uint64_t server, std::uint64_t installed) {
    return with_numbers(Kind::Older, server, installed);
  }
  static UpdateError corrupt(std::string path) { return with_path(Kind::Corrupt, path, {}); }
  static UpdateError download(std::string path, std::string message) {
    return with_path(Kind::Download, path, message);
  }
  static UpdateError install_failed(std::string message) {
    return with_text(Kind::InstallFailed, message);
  }
  static UpdateError rollback_failed(std::string message) {
    return with_text(Kind::RollbackFailed, message);
  }
  static UpdateError config(std::string detail) { return with_text(Kind::Config, detail); }
  // A launcher.json larger than the `bound` bytes the launcher reads.
  static UpdateError config_too_large(std::uint64_t bound) {
    return with_numbers(Kind::Config, bound, 0).because(Cause::config_too_large);
  }
  static UpdateError game_missing(std::string program) {
    return with_path(Kind::GameMissing, program, {});
  }
  static UpdateError disk(std::string detail) { return with_text(Kind::Disk, detail); }
  // A file that another program kept open beyond the wait; nothing was moved.
  static UpdateError file_held(std::string path, std::string holders, std::string detail) {
    UpdateError e = with_path(Kind::Disk, path, std::move(detail));
    e.cause = Cause::file_held;
    e.holders = std::move(holders);
    return e;
  }
  // A program that is there but that the system would not run (not a program for it, say).
  static UpdateError cannot_start(std::string program, std::string reason) {
    UpdateError e = with_path(Kind::Disk, program, std::move(reason));
    e.cause = Cause::cannot_start;
    return e;
  }
  static UpdateError no_space(std::uint64_t needed, std::uint64_t free) {
    return with_numbers(Kind::NoSpace, needed, free);
  }
  static UpdateError dev_unity() { return of(Kind::DevUnity); }

  UpdateError because(Cause why) && {
    cause = why;
    return std::move(*this);
  }

  bool operator==(const UpdateError&) const = default;

 private:
  static UpdateError of(Kind kind) {
    UpdateError e;
    e.kind = kind;
    return e;
  }
  static UpdateError with_text(Kind kind, std::string& text) {
    UpdateError e = of(kind);
    e.text = std::move(text);
    return e;
  }
  static UpdateError with_path(Kind kind, std::string& path, std::string text) {
    UpdateError e = of(kind);
    e.path = std::move(path);
    e.text = std::move(text);
    return e;
  }
  static UpdateError with_numbers(Kind kind, std::uint64_t first, std::uint64_t second) {
    UpdateError e = of(kind);
    e.first = first;
    e.second = second;
    return e;
  }
};

// For test failure messages and debugging; users see error_text.
std::ostream& operator<<(std::ostream& out, const UpdateError& error);

}  // namespace quarnel
