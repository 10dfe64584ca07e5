#include "app/setup_app.h"

#include "common/path_text.h"
#include "common/utf8.h"
#include "config/data_folder.h"
#include "config/user_settings.h"
#include "setup/picked_folder.h"
#include "text/error_text.h"
#include "text/setup_texts.h"

namespace quarnel {
namespace {

constexpr std::chrono::milliseconds kJobRepaint(100);
constexpr std::string_view kFirstRunArgument = "--first-run";
// How long the window waits for the installed launcher's window. A first start of a new program
// can take seconds while a virus scanner reads it; past this, it is left to come on its own.
constexpr std::chrono::seconds kHandoverLimit(20);

bool marker_present(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

SetupApp SetupApp::create(SetupStart start, SetupServices services) {
  SetupApp app(std::move(start), std::move(services));
  app.start_size_check();
  return app;
}

SetupApp::SetupApp(SetupStart start, SetupServices services)
    : start_(std::move(start)),
      services_(std::move(services)),
      folder_text_(suggested_install_folder(services_.environment)) {}

void SetupApp::start_size_check() {
  // The folder only becomes the configuration's game folder; the size does not depend on it.
  auto config = parse_config(default_config_text(), start_.program_path.parent_path());
  if (!config) {
    size_result_ = std::move(config).error();
    return;
  }
  size_receiver_ = std::make_shared<Channel<SizeResult>>();
  services_.jobs.size_check(std::move(config).value(), size_receiver_);
}

void SetupApp::take_job_reports() {
  take_size_result();
  take_install_result();
  follow_handover();
}

void SetupApp::take_size_result() {
  if (!size_receiver_) return;
  auto result = size_receiver_->try_receive();
  if (!result) return;
  size_receiver_.reset();
  size_result_ = std::move(*result);
}

void SetupApp::take_install_result() {
  if (!install_receiver_) return;
  auto result = install_receiver_->try_receive();
  if (!result) return;
  install_receiver_.reset();
  busy_ = false;
  if (!*result) {
    error_text_ = error_text(result->error(), start_.lang);
    return;
  }
  take_installed(result->value());
}

void SetupApp::take_installed(const FirstRunInstalled& installed) {
  const std::filesystem::path& program = installed.program;
  const std::filesystem::path folder =
      program.has_parent_path() ? program.parent_path() : std::filesystem::path(".");
  const std::filesystem::path marker = DataFolder(folder).window_shown();
  // A marker an earlier setup left would end the wait before the new window is there.
  std::error_code ignored;
  std::filesystem::remove(marker, ignored);
  const auto started = services_.start_program(
      program, {std::string(kFirstRunArgument), "--lang", std::string(lang_code(start_.lang))},
      folder);
  if (!started) {
    error_text_ = error_text(UpdateError::game_missing(display_path(program)), start_.lang);
    return;
  }
  busy_ = true;
  handover_ = Handover{*started, marker, services_.now() + kHandoverLimit};
}

void SetupApp::follow_handover() {
  if (!handover_) return;
  if (marker_present(handover_->shown_marker)) {
    std::error_code ignored;
    std::filesystem::remove(handover_->shown_marker, ignored);
    finish();
    return;
  }
  if (const std::optional<int> code = handover_->ended()) {
    if (*code == 0) {
      finish();
      return;
    }
    handover_.reset();
    busy_ = false;
    error_text_ = launcher_ended_text(*code, start_.lang);
    return;
  }
  if (services_.now() >= handover_->deadline) finish();
}

void SetupApp::finish() {
  handover_.reset();
  done_ = true;
  if (services_.shell != nullptr) services_.shell->close();
}

SetupView SetupApp::view() const {
  SetupView view;
  view.lang = start_.lang;
  view.folder_text = folder_text_;
  view.desktop_shortcut = desktop_shortcut_;
  view.start_menu_shortcut = start_menu_shortcut_;
  view.busy = busy_;
  view.note = note();
  view.install_enabled = install_enabled(view.note);
  if (error_text_) view.error_text = *error_text_;
  return view;
}

void SetupApp::act(const SetupActions& actions) {
  if (actions.folder_text) folder_text_ = *actions.folder_text;
  if (actions.pick_folder && !busy_) pick_folder();
  // The running job keeps the choices it was given.
  if (actions.toggle_desktop_shortcut) desktop_shortcut_ = !desktop_shortcut_;
  if (actions.toggle_start_menu_shortcut) start_menu_shortcut_ = !start_menu_shortcut_;
  if (actions.install && install_enabled(note())) start_install();
}

void SetupApp::pick_folder() {
  if (!services_.pick_folder) return;
  const auto picked = services_.pick_folder(std::filesystem::path(trimmed_folder()),
                                            setup_text(SetupText::ChooseFolder, start_.lang));
  if (picked) folder_text_ = folder_text_after_pick(*picked);
}

void SetupApp::start_install() {
  busy_ = true;
  error_text_.reset();
  // A new channel: whatever an earlier job might still send goes where nobody reads.
  install_receiver_ = std::make_shared<Channel<FirstRunResult>>();
  FirstRunRequest request{start_.program_path,  trimmed_folder(),      desktop_shortcut_,
                          start_menu_shortcut_, default_config_text(), std::nullopt};
  // Install is enabled only once the size check is done; the release it saw was signed by
  // this key, which the installation starts from.
  if (const auto* size = std::get_if<SizeDone>(&size_result_)) request.signer = size->signer;
  services_.jobs.install(std::move(request), install_receiver_);
}

std::optional<std::chrono::milliseconds> SetupApp::repaint_within() const {
  if (busy_ || std::holds_alternative<SizePending>(size_result_)) return kJobRepaint;
  return std::nullopt;
}

std::string SetupApp::trimmed_folder() const { return std::string(trim(folder_text_)); }

FolderNote SetupApp::note() const {
  const std::string folder = trimmed_folder();
  if (services_.free_space)
    return folder_note(folder, size_result_, start_.lang, services_.free_space);
  return folder_note(folder, size_result_, start_.lang);
}

// A refused folder always gives a blocking note, so the note covers the folder check too.
bool SetupApp::install_enabled(const FolderNote& note) const {
  return !busy_ && std::holds_alternative<SizeDone>(size_result_) && !note.blocks;
}

}  // namespace quarnel
