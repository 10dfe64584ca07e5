/*
 * Drives the setup window's logic without a real window, network, installer or child process.
 * SetupApp gets its jobs, folder picker, free space, clock and program starter as callbacks that
 * record what they are asked and answer from fixture members. A test opens the app, answers the
 * size check, types a folder and presses install, then answers the install and watches the
 * handover to the installed launcher. Each step goes through frame(), which first takes the job
 * answers and then applies the user's actions. The temporary home folder is real, because the
 * folder rules depend on what is on the disk.
 */
#include "app/setup_app.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/path_text.h"
#include "config/data_folder.h"
#include "config/launcher_config.h"
#include "temp_folder.h"
#include "text/error_text.h"
#include "text/setup_texts.h"

namespace quarnel {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kPlentyFree = 100'000'000'000;

// The two jobs, held instead of run; the test answers on their channels.
struct FakeSetupJobs {
  std::vector<LauncherConfig> size_checks;
  // Holds the channel of the latest size check only; it is empty until an app has been opened.
  std::shared_ptr<Channel<SizeResult>> size_channel;
  std::vector<FirstRunRequest> installs;
  // All install channels are kept, so that a test can still send on the one of an earlier attempt.
  std::vector<std::shared_ptr<Channel<FirstRunResult>>> install_channels;

  // The callbacks capture this, so the struct must stay where it is while an app uses them.
  // Assigning a new value to it, as one test does, keeps the address and only empties the records.
  SetupJobStarters starters() {
    SetupJobStarters jobs;
    jobs.size_check = [this](LauncherConfig config, std::shared_ptr<Channel<SizeResult>> channel) {
      size_checks.push_back(std::move(config));
      size_channel = std::move(channel);
    };
    jobs.install = [this](FirstRunRequest request,
                          std::shared_ptr<Channel<FirstRunResult>> channel) {
      installs.push_back(std::move(request));
      install_channels.push_back(std::move(channel));
    };
    return jobs;
  }
};

struct RecordingShell : WindowShell {
  void start_move() override {}
  void minimise() override {}
  // Counts instead of setting a flag, so that a window closed twice would be noticed.
  void close() override { ++closed; }
  int closed = 0;
};

struct ProgramStart {
  std::filesystem::path program;
  std::vector<std::string> arguments;
  std::filesystem::path working_folder;
};

class SetupAppTest : public ::testing::Test {
 protected:
  SetupAppTest() {
    start.program_path = downloads.path() / "QuarnelLauncher (1).exe";
    start.lang = Lang::en;
    // HOME points into a temporary folder, so the suggested install folder lies there and not in
    // the real home of whoever runs the tests.
    environment.set("HOME", home.path().string());
  }

  // Replaces any earlier app with a new one built from the fixture's present state. A test that
  // needs another environment must set it before calling this; free_space, picked, clock,
  // start_fails and child_exit are read through callbacks and may change afterwards.
  void open() { app.emplace(SetupApp::create(start, services())); }

  SetupServices services() {
    SetupServices s;
    s.jobs = jobs.starters();
    s.environment = environment;
    s.pick_folder = [this](const std::filesystem::path& from, std::string_view) {
      picker_starts.push_back(from);
      return picked;
    };
    s.free_space = [this](const std::filesystem::path&) { return free_space; };
    s.start_program =
        [this](const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& working) -> Result<EndProbe, std::error_code> {
      // Recorded before the failure is decided, so a start that fails is counted as well.
      program_starts.push_back({program, arguments, working});
      if (start_fails) return fail(std::make_error_code(std::errc::permission_denied));
      // The probe reads child_exit each time it is called, so a test can let the launcher end
      // after it was started.
      return EndProbe([this] { return child_exit; });
    };
    s.now = [this] { return clock; };
    s.shell = &shell;
    return s;
  }

  // Job answers are taken before the actions, so a press of install in the same frame already sees
  // the newest state.
  void frame(const SetupActions& actions = {}) {
    app->take_job_reports();
    app->act(actions);
  }
  void type(std::string text) {
    SetupActions actions;
    actions.folder_text = std::move(text);
    frame(actions);
  }
  // Needs open() first, since that is what supplies the channel. The default total of 1000 bytes
  // leaves the room check no reason to object.
  void size_done(std::optional<std::uint64_t> total = 1000,
                 std::optional<std::array<std::uint8_t, 32>> signer = std::nullopt) {
    jobs.size_channel->send(SizeDone{total, signer});
    frame();
  }
  void press_install() {
    SetupActions actions;
    actions.install = true;
    frame(actions);
  }
  // Answers the newest install attempt; the frame that follows lets the app react to it, which
  // after a success includes starting the launcher.
  void finish_install(FirstRunResult result) {
    jobs.install_channels.back()->send(std::move(result));
    frame();
  }
  // A folder the game may go into: it does not exist yet.
  std::string new_folder() const { return (home.path() / "Games" / "Vormi").string(); }

  TempFolder home;
  TempFolder downloads;
  SetupStart start;
  Environment environment;
  FakeSetupJobs jobs;
  RecordingShell shell;
  std::optional<std::filesystem::path> picked;
  std::vector<std::filesystem::path> picker_starts;
  std::optional<std::uint64_t> free_space = kPlentyFree;
  std::vector<ProgramStart> program_starts;
  bool start_fails = false;
  std::optional<int> child_exit;  // the started launcher's exit code once it ended
  std::chrono::steady_clock::time_point clock;
  // Declared last and so destroyed first, while the jobs, the shell and the other members that its
  // callbacks refer to still exist.
  std::optional<SetupApp> app;
};

TEST_F(SetupAppTest, OpensWithTheSuggestedFolderAndChecksTheBuiltInManifest) {
  open();
  const SetupView view = app->view();
  EXPECT_EQ(view.folder_text, (home.path() / ".local" / "share" / "QuarnelOfVormi").string());
  EXPECT_TRUE(view.desktop_shortcut);
  EXPECT_TRUE(view.start_menu_shortcut);
  EXPECT_FALSE(view.busy);
  EXPECT_FALSE(view.install_enabled);
  EXPECT_EQ(view.note.text, setup_text(SetupText::CheckingSize, Lang::en));
  // The note of a running check doesn't block by itself; install is off because the size result is
  // still pending.
  EXPECT_FALSE(view.note.blocks);

  ASSERT_EQ(jobs.size_checks.size(), 1u);
  const auto built_in = parse_config(default_config_text(), downloads.path());
  ASSERT_TRUE(built_in);
  // The expected address and key are parsed from the built-in text, so a change of that text needs
  // no change here.
  EXPECT_EQ(jobs.size_checks[0].manifest, built_in->manifest);
  EXPECT_EQ(jobs.size_checks[0].public_key, built_in->public_key);

  // While a job is pending the window asks to be drawn again within 100 ms, so that the channel
  // gets polled. Once the answer is in there is nothing to wait for and no timed repaint.
  EXPECT_EQ(app->repaint_within(), 100ms);
  size_done();
  EXPECT_EQ(app->repaint_within(), std::nullopt);
  EXPECT_TRUE(app->view().install_enabled);
}

TEST_F(SetupAppTest, WithoutAHomeTheFieldStartsEmptyAndRefused) {
  environment = Environment{};
  open();
  // The size check is finished first, so that the refusal seen below can only come from the folder
  // text.
  size_done();
  const SetupView view = app->view();
  EXPECT_EQ(view.folder_text, "");
  EXPECT_EQ(view.note.text, setup_text(SetupText::NotARealFolder, Lang::en));
  EXPECT_TRUE(view.note.blocks);
  EXPECT_FALSE(view.install_enabled);
}

TEST_F(SetupAppTest, InstallFollowsTheFolderTextAndTheSizeCheck) {
  const std::string fresh = new_folder();
  const std::string with_files = home.write("Busy/notes.txt", "mine").parent_path().string();
  // A folder holding launcher.json is accepted although it isn't empty, unlike the one that holds
  // only somebody's notes.
  const std::string earlier = home.write("Earlier/launcher.json", "{}").parent_path().string();
  struct Case {
    std::string folder;
    SizeResult size;
    std::optional<std::uint64_t> free;
    bool enabled;
  };
  // Each row changes one thing against the plain good case. In the row without enough room,
  // 1,000,000,000 bytes plus 256 MiB (268,435,456) make 1,268,435,456, which is more than the
  // 1,200,000,000 free.
  const std::vector<Case> cases = {
      {fresh, SizeDone{1000}, kPlentyFree, true},
      {"  " + fresh + "\t", SizeDone{1000}, kPlentyFree, true},
      {fresh, SizeDone{std::nullopt}, kPlentyFree, true},
      {fresh, SizeDone{1000}, std::nullopt, true},  // free space unknown: no block
      {earlier, SizeDone{1000}, kPlentyFree, true},
      {"//server/share/Vormi", SizeDone{1000}, 0, true},  // noted, no room check
      {fresh, SizePending{}, kPlentyFree, false},
      {fresh, UpdateError::network("could not connect"), kPlentyFree, false},
      {fresh, SizeDone{1'000'000'000}, 1'200'000'000, false},  // total plus 256 MiB
      {with_files, SizeDone{1000}, kPlentyFree, false},
      {"", SizeDone{1000}, kPlentyFree, false},
      {"   ", SizeDone{1000}, kPlentyFree, false},
      {"Games/Vormi", SizeDone{1000}, kPlentyFree, false},
      {"/", SizeDone{1000}, kPlentyFree, false},
      {home.write("a-file", "x").string(), SizeDone{1000}, kPlentyFree, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    jobs = FakeSetupJobs{};
    free_space = c.free;
    open();
    // For the pending case nothing is sent, so the app stays as it is right after opening.
    if (!std::holds_alternative<SizePending>(c.size)) {
      jobs.size_channel->send(c.size);
      frame();
    }
    type(c.folder);
    const SetupView view = app->view();
    EXPECT_EQ(view.install_enabled, c.enabled);

    // Pressed even when the view shows install as disabled: act() must refuse by itself and not
    // rely on the button being greyed out.
    press_install();
    EXPECT_EQ(jobs.installs.size(), c.enabled ? 1u : 0u);
    EXPECT_EQ(app->view().busy, c.enabled);
  }
}

TEST_F(SetupAppTest, AFailedSizeCheckIsTheNoteForTheLifeOfTheWindow) {
  open();
  const UpdateError error = UpdateError::network("could not connect");
  jobs.size_channel->send(error);
  frame();
  // Two folders that would both be acceptable, to show that new text doesn't replace the error
  // note.
  for (const std::string& folder : {new_folder(), home.path().string() + "/Other"}) {
    type(folder);
    const SetupView view = app->view();
    EXPECT_EQ(view.note.text, error_text(error, Lang::en));
    EXPECT_TRUE(view.note.blocks);
    EXPECT_FALSE(view.install_enabled);
  }
  EXPECT_EQ(app->repaint_within(), std::nullopt);
  // Typing must not start a second size check either.
  EXPECT_EQ(jobs.size_checks.size(), 1u);
}

TEST_F(SetupAppTest, PickedFolderFollowsThePickerRule) {
  const std::filesystem::path empty = home.path() / "Empty";
  std::filesystem::create_directories(empty);
  const std::filesystem::path busy = home.write("Busy/notes.txt", "mine").parent_path();
  const std::filesystem::path earlier = home.write("Earlier/launcher.json", "{}").parent_path();
  const std::filesystem::path missing = home.path() / "Gone";
  struct Case {
    std::filesystem::path picked;
    std::string field;
  };
  // Only a folder with foreign files in it gets a subfolder appended; the empty one, the earlier
  // install and the one that doesn't exist are taken as picked.
  const std::vector<Case> cases = {
      {empty, display_path(empty)},
      {busy, display_path(busy / "QuarnelOfVormi")},
      {earlier, display_path(earlier)},
      {missing, display_path(missing)},  // cannot be listed
  };
  open();
  size_done();
  SetupActions pick;
  pick.pick_folder = true;
  for (const Case& c : cases) {
    // The field is reset with blanks around the path, so each round shows both that the pick
    // replaces it and that the picker starts from the trimmed path.
    type("  " + new_folder() + " ");
    picked = c.picked;
    frame(pick);
    EXPECT_EQ(app->view().folder_text, c.field);
    EXPECT_EQ(picker_starts.back(), std::filesystem::path(new_folder()));  // trimmed
  }
  EXPECT_TRUE(app->view().install_enabled);  // the busy folder's new subfolder

  type(new_folder());
  picked.reset();  // cancelled
  frame(pick);
  EXPECT_EQ(app->view().folder_text, new_folder());
}

TEST_F(SetupAppTest, WhileBusyTheBoxesFlipButTheJobKeepsWhatItWasGiven) {
  open();
  std::array<std::uint8_t, 32> handed_over{};
  // Filled with 7 so that the key can't be mistaken for a default one.
  handed_over.fill(7);
  size_done(1000, handed_over);
  type(" " + new_folder() + " ");
  SetupActions untick_desktop;
  untick_desktop.toggle_desktop_shortcut = true;
  // The desktop box starts ticked, so this one toggle makes the request below carry false for it
  // and true for the start menu.
  frame(untick_desktop);
  press_install();
  ASSERT_EQ(jobs.installs.size(), 1u);
  EXPECT_EQ(jobs.installs[0].program, start.program_path);
  EXPECT_EQ(jobs.installs[0].folder, new_folder());
  EXPECT_FALSE(jobs.installs[0].desktop_shortcut);
  EXPECT_TRUE(jobs.installs[0].start_menu_shortcut);
  EXPECT_EQ(jobs.installs[0].signer, handed_over);  // the key the size check ended on

  SetupActions while_busy;
  while_busy.toggle_desktop_shortcut = true;
  while_busy.toggle_start_menu_shortcut = true;
  while_busy.folder_text = new_folder() + "2";
  while_busy.pick_folder = true;
  // Gives the picker an answer, so a picker opened by mistake would also change the folder text.
  picked = home.path();
  frame(while_busy);
  const SetupView view = app->view();
  EXPECT_TRUE(view.busy);
  EXPECT_TRUE(view.desktop_shortcut);
  EXPECT_FALSE(view.start_menu_shortcut);
  EXPECT_EQ(view.folder_text, new_folder() + "2");  // typing goes on
  EXPECT_TRUE(picker_starts.empty());               // the picker waits for the job
  EXPECT_FALSE(view.install_enabled);
  EXPECT_EQ(app->repaint_within(), 100ms);
  // A second press during the job must not start another install.
  press_install();
  EXPECT_EQ(jobs.installs.size(), 1u);
  // The boxes now show the opposite of these values; the request keeps the ones from the moment of
  // the press.
  EXPECT_FALSE(jobs.installs[0].desktop_shortcut);
  EXPECT_TRUE(jobs.installs[0].start_menu_shortcut);
}

TEST_F(SetupAppTest, AFailedInstallShowsItsTextAndAllowsAnotherTry) {
  open();
  size_done();
  type(new_folder());
  press_install();
  const UpdateError error = UpdateError::disk("create the game folder: Permission denied");
  finish_install(fail(error));
  SetupView view = app->view();
  EXPECT_FALSE(view.busy);
  ASSERT_TRUE(view.error_text);
  EXPECT_EQ(*view.error_text, error_text(error, Lang::en));
  // Another try needs no new size check: the one result from the start still holds.
  EXPECT_TRUE(view.install_enabled);
  EXPECT_TRUE(program_starts.empty());
  EXPECT_EQ(shell.closed, 0);

  // Pressing again clears the text; a late word from the first job's channel is not read.
  press_install();
  view = app->view();
  EXPECT_EQ(view.error_text, std::nullopt);
  EXPECT_TRUE(view.busy);
  // front() is the channel of the failed first attempt. If the app still listened to it, this
  // success would start the program.
  jobs.install_channels.front()->send(FirstRunInstalled{downloads.path() / "x.exe", {}});
  frame();
  EXPECT_TRUE(app->view().busy);
  EXPECT_TRUE(program_starts.empty());
}

TEST_F(SetupAppTest, TheWindowStaysUntilTheInstalledLaunchersWindowIsOnScreen) {
  open();
  size_done();
  type(new_folder());
  press_install();
  const std::filesystem::path installed =
      std::filesystem::path(new_folder()) / "QuarnelLauncher.exe";
  const std::filesystem::path marker = DataFolder(new_folder()).window_shown();
  // A marker an earlier setup left behind does not count.
  ASSERT_TRUE(std::filesystem::create_directories(marker.parent_path()));
  // The old marker is there before the install finishes. The frame after the start must still find
  // the app waiting, so its mere presence at that time may not end the handover.
  std::ofstream(marker).put('x');
  finish_install(FirstRunInstalled{installed, {}});
  ASSERT_EQ(program_starts.size(), 1u);
  EXPECT_EQ(program_starts[0].program, installed);
  EXPECT_EQ(program_starts[0].arguments, (std::vector<std::string>{"--first-run", "--lang", "en"}));
  // The launcher runs in its own install folder, not in the one the setup was started from.
  EXPECT_EQ(program_starts[0].working_folder, std::filesystem::path(new_folder()));
  frame();
  EXPECT_EQ(shell.closed, 0);
  EXPECT_TRUE(app->view().busy);
  EXPECT_FALSE(app->view().install_enabled);
  EXPECT_EQ(app->repaint_within(), 100ms);

  // Written after the start, this stands for the new launcher reporting its window; the next frame
  // closes the setup.
  std::ofstream(marker).put('x');
  frame();
  EXPECT_EQ(shell.closed, 1);
  EXPECT_TRUE(app->done());
  // The marker is removed again, so it can't be taken for a sign in a later setup.
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(app->view().error_text, std::nullopt);
}

TEST_F(SetupAppTest, TheHandoverEndsWhenTheLauncherEndsOrTheWaitRunsOut) {
  struct Case {
    const char* name;
    std::optional<int> exit_code;
    std::chrono::seconds waited;
    bool closes;
  };
  // The wait lasts 20 seconds: at 19 the window stays and at 20 it closes. An exit code ends the
  // wait at once, with 0 closing the window and 3 keeping it open with an error.
  const Case cases[] = {
      {"still starting", std::nullopt, 19s, false},
      {"the wait ran out", std::nullopt, 20s, true},
      {"ended without an error", 0, 0s, true},
      {"ended with an error", 3, 0s, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The members outlive each app, so the exit code, the clock and the close count are reset
    // before the next round opens a new one.
    child_exit.reset();
    clock = {};
    shell.closed = 0;
    open();
    size_done();
    type(new_folder());
    press_install();
    finish_install(
        FirstRunInstalled{std::filesystem::path(new_folder()) / "QuarnelLauncher.exe", {}});
    // Set only after the start, so it is the following frame that finds the launcher ended.
    child_exit = c.exit_code;
    clock += c.waited;
    frame();
    EXPECT_EQ(shell.closed, c.closes ? 1 : 0);
    EXPECT_EQ(app->done(), c.closes);
    const SetupView view = app->view();
    // No exit code counts as 0 here, so the error branch is for a launcher that ended with a
    // non-zero code.
    if (c.exit_code.value_or(0) != 0) {
      ASSERT_TRUE(view.error_text);
      EXPECT_EQ(*view.error_text, launcher_ended_text(*c.exit_code, Lang::en));
      EXPECT_TRUE(view.install_enabled);
    } else {
      EXPECT_EQ(view.error_text, std::nullopt);
    }
  }
}

TEST_F(SetupAppTest, AnInstalledLauncherThatDoesNotStartKeepsTheWindowOpen) {
  start_fails = true;
  open();
  size_done();
  type(new_folder());
  press_install();
  const std::filesystem::path installed =
      std::filesystem::path(new_folder()) / "QuarnelLauncher.exe";
  finish_install(FirstRunInstalled{installed, {}});
  EXPECT_EQ(program_starts.size(), 1u);
  EXPECT_EQ(shell.closed, 0);
  EXPECT_FALSE(app->done());
  const SetupView view = app->view();
  ASSERT_TRUE(view.error_text);
  // The system's reason, permission denied, isn't shown; the text is the one for a program that is
  // missing, with the installed path in it.
  EXPECT_EQ(*view.error_text,
            error_text(UpdateError::game_missing(display_path(installed)), Lang::en));
  EXPECT_NE(view.error_text->find("QuarnelLauncher.exe"), std::string_view::npos);
  EXPECT_TRUE(view.install_enabled);

  // A program path without a folder is started from the current one.
  press_install();
  // The program is started when the install finishes, not at the press, so clearing the flag here
  // is early enough.
  start_fails = false;
  // A bare file name has an empty parent path, which must turn into "." before it is used as a
  // working folder.
  finish_install(FirstRunInstalled{"QuarnelLauncher.exe", {}});
  EXPECT_EQ(program_starts.back().working_folder, std::filesystem::path("."));
}

}  // namespace
}  // namespace quarnel
