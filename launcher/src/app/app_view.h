#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/news_entries.h"
#include "common/kinds.h"
#include "common/update_error.h"
#include "common/update_progress.h"
#include "config/launcher_links.h"
#include "config/user_settings.h"
#include "feed/feed.h"
#include "install/update_transaction.h"

namespace quarnel {

// A texture of the toolkit, as an opaque number (0 is none), so that the view and its tests can
// hold news pictures without knowing the toolkit.
using TextureRef = std::uint64_t;

enum class UpdateStateKind : std::uint8_t { busy, ready, failed };

// Recent download progress: seconds since the window opened, bytes done then.
struct SpeedSample {
  double seconds = 0;
  std::uint64_t bytes = 0;

  bool operator==(const SpeedSample&) const = default;
};

enum class NewsKind : std::uint8_t { loading, feed, none };

// A picture address's texture, or nothing when it could not be fetched or decoded. An address
// that is not a key has not arrived yet.
using PictureMap = std::map<std::string, std::optional<TextureRef>>;

// The pixel size of a news picture's texture, by picture address; the screens crop the picture
// to cover its area with it. A picture without a known size is drawn whole.
struct PictureSize {
  float width = 0;
  float height = 0;
};
using PictureSizes = std::map<std::string, PictureSize>;

// What the screens read of the controller in one frame. The pointers and spans refer to the
// controller's own state and are valid for that frame only, except the news pictures, which the
// window side keeps (NewsTextures); screen tests point them at values of their own.
struct AppView {
  Lang lang = Lang::pt;
  ClientKind client = ClientKind::main;
  std::string_view launcher_version;

  UpdateStateKind update_state = UpdateStateKind::busy;
  const UpdateOutcome* outcome = nullptr;  // when Ready
  const UpdateError* error = nullptr;      // when Failed
  RunStatus status = RunStatus::CheckingUpdates;
  std::uint64_t bytes_done = 0;
  std::uint64_t bytes_total = 0;
  std::uint64_t files_done = 0;
  std::uint64_t files_total = 0;
  std::span<const SpeedSample> speed_samples;
  double seconds_since_open = 0;  // the time base of the samples and of animations

  const UpdateError* window_error = nullptr;  // a failed game start
  // When Failed: whether the game may still be started (starts_after_failed_update), which
  // offers "Play anyway".
  bool may_play_after_failure = false;
  // The chosen client's game program is in its folder (as of the start and the last run).
  bool game_present = false;
  std::int64_t today = 0;  // the current day number, UTC days since 1970 (utc_day_number)
  UserSettings settings;
  const LauncherLinks* links = nullptr;

  std::string_view game_folder;   // as text, for the settings panel
  std::string program;            // what Play and "Play anyway" start (program_to_start)
  bool has_unity_client = false;  // the configuration names a Unity manifest

  NewsKind news = NewsKind::loading;
  const FeedOutcome* feed = nullptr;  // when news is a feed
  // The feed is the saved copy shown when the window opened, and the fetch that refreshes it has
  // not answered yet: nothing says yet that the website cannot be reached.
  bool refreshing_saved_feed = false;
  // The entries of the last feed that arrived with one. The version grows each time they are
  // rebuilt: the news panel then fits its carousel to them.
  std::span<const NewsEntry> news_entries;
  std::uint64_t news_entries_version = 0;
  const PictureMap* pictures = nullptr;
  const PictureSizes* picture_sizes = nullptr;
};

}  // namespace quarnel
