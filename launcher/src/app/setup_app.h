#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/setup_services.h"
#include "app/setup_view.h"
#include "common/channel.h"
#include "common/kinds.h"
#include "setup/first_run_install.h"
#include "setup/folder_check.h"

namespace quarnel {

// What the entry hands to the setup window's controller.
struct SetupStart {
  std::filesystem::path program_path;  // the running launcher, which the install copies
  Lang lang = Lang::pt;                // fixed for the life of the window
};

// The state of the setup window and the controller behind it. Only the window thread touches
// it; the size check and the install job report through channels that are only ever polled.
// Once per frame the loop calls take_job_reports, draws view() and hands the requests to act.
class SetupApp {
 public:
  // Suggests a folder and starts the size check against the built-in configuration.
  static SetupApp create(SetupStart start, SetupServices services);

  // Takes in, without waiting, the size check's result and the install job's. A successful
  // install starts the installed launcher; the window closes once that one's window is on
  // screen (or after a time limit), and shows the error when it ended first with one.
  void take_job_reports();
  // The state for this frame's drawing; the folder checks run anew on every call.
  SetupView view() const;
  // Carries out the requests of one frame: folder text, picker, check boxes, install.
  void act(const SetupActions& actions);
  // How soon the window must draw again without input: while a job is awaited.
  std::optional<std::chrono::milliseconds> repaint_within() const;

  // The installed launcher has taken over and the window was asked to close.
  bool done() const { return done_; }

 private:
  SetupApp(SetupStart start, SetupServices services);

  void start_size_check();
  void take_size_result();
  void take_install_result();
  void take_installed(const FirstRunInstalled& installed);
  void follow_handover();
  void finish();
  void pick_folder();
  void start_install();

  std::string trimmed_folder() const;
  FolderNote note() const;
  bool install_enabled(const FolderNote& note) const;

  SetupStart start_;
  SetupServices services_;
  std::string folder_text_;
  bool desktop_shortcut_ = true;
  bool start_menu_shortcut_ = true;
  SizeResult size_result_ = SizePending{};
  bool busy_ = false;
  bool done_ = false;
  std::optional<std::string> error_text_;
  std::shared_ptr<Channel<SizeResult>> size_receiver_;         // none once its result is read
  std::shared_ptr<Channel<FirstRunResult>> install_receiver_;  // while a job's result is due

  // The installed launcher, started and not yet on screen.
  struct Handover {
    EndProbe ended;
    std::filesystem::path shown_marker;
    std::chrono::steady_clock::time_point deadline;
  };
  std::optional<Handover> handover_;
};

}  // namespace quarnel
