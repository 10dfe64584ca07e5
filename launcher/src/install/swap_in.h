#pragma once

#include <functional>
#include <span>
#include <stop_token>
#include <string>

#include "common/result.h"
#include "common/update_error.h"
#include "config/client_target.h"
#include "install/held_file_check.h"
#include "manifest/native_list.h"

namespace quarnel {

// Moves verified files from the stage folder (named by their SHA-256) to their paths in the
// client's folder, in the given order, as one transaction: journal.json lists every move and
// is on the disk before the first one; whatever stood at a path is set aside in the backup
// folder, which outlives the journal on success for the caller to discard (discard_folder) when
// it has written its own state, and goes at once after an undo; a program (names_a_program) gets
// the executable mode. When a move fails every move is undone and the error is InstallFailed
// ("path: reason" of the failed move); when the undo fails too it is RollbackFailed, and the
// journal and backup folder stay for the next run's recover_interrupted. A journal that cannot be
// written is its Disk error, and so is a backup folder that cannot be made ("backup folder:
// reason"); nothing has moved then. Nothing moves either when a folder stands at a listed path
// (Disk, "path: a folder is in the way of this file"), or when a staged file cannot be flushed to
// the disk; every staged file is flushed before the journal is written. A link or special file at a
// path is set aside itself, never what it points to. The staged files whose SHA-256 is in
// `keep_staged` stay in the stage folder: they are copied into place. Every rename waits out
// another program's hold on its file for a while; before the journal is written, every file that
// will be set aside is checked for such a hold, and one still held after the wait stops the swap
// with nothing moved (Disk, cause file_held, naming the file and, where the system can tell, the
// programs that hold it).
struct SwapOptions {
  std::span<const std::string> keep_staged;
  // Ends a wait for a held file: before the journal the swap then stops as a stopped update with
  // nothing moved; during the moves the file counts as failed and everything is undone.
  std::stop_token stop;
  // Told of each listed path the swap has to wait for, once per wait.
  std::function<void(const std::string& path)> waiting;
  // How the files to set aside are checked for holds before the journal.
  HeldFileProbe held_files = system_held_file_probe();
};

Result<void, UpdateError> swap_in(const ClientTarget& client, std::span<const FileEntry> files,
                                  const SwapOptions& options = {});

}  // namespace quarnel
