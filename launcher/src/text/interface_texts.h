#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/kinds.h"
#include "common/update_progress.h"

namespace quarnel {

enum class TextKey : std::uint8_t {
  ReadyToPlay,
  Discord,
  Site,
  Wiki,
  Account,
  News,
  NewsSource,
  Settings,
  Close,
  Minimize,
  GameFolder,
  OpenFolder,
  VerifyFiles,
  VerifyHelp,
  Repairing,
  ClearCache,
  CloseOnPlay,
  Language,
  LauncherVersion,
  Files,
  AllUpToDate,
  OpenOnSite,
  Back,
  NoNews,
  FreeSpaceHint,
};

// What the launcher is doing; the first eight show the RunStatus of an update run.
enum class Activity : std::uint8_t {
  CheckingUpdates,
  CheckingFiles,
  Repairing,
  Downloading,
  Installing,
  LauncherReady,
  UpToDate,
  UpdateInstalled,
  StartingGame,
};

// The other fixed texts of the main window.
enum class FixedText : std::uint8_t {
  NewsLoading,
  NewsUnavailable,
  NewsSavedCopy,
  MainClientName,
  UnityClientName,
  UseMainClient,
  TryAgain,
  PlayAnyway,
  Play,
  ProgressJoin,
  // In place of a speed while no byte has arrived for a while.
  WaitingForServer,
  // NewsUnavailable while there is no game to play yet.
  NewsUnavailableBeforeInstall,
};

std::string_view text(TextKey key, Lang lang);
std::string_view activity_text(Activity activity, Lang lang);
// How an update run's status is shown.
Activity activity_of(RunStatus status);
// "Waiting for data.pack: another program has it open." while the install waits for it.
std::string waiting_for_file_text(std::string_view path, Lang lang);
std::string_view tag_text(FeedTag tag, Lang lang);
std::string_view fixed_text(FixedText which, Lang lang);
// Shown the same in both interface languages.
std::string_view language_name(Lang lang);

}  // namespace quarnel
