#include "program/main_window.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "app/app_services.h"
#include "app/news_textures.h"
#include "platform/files/cache_folder.h"
#include "program/loaded_look.h"
#include "ui/main_screen.h"
#include "ui/news_text_sizes.h"
#include "window/system_window.h"
#include "window/system_window_shell.h"

namespace quarnel {
namespace {

TextureRef texture_ref(const Texture& texture) {
  return static_cast<TextureRef>(reinterpret_cast<std::uintptr_t>(texture.id));
}

// Every text of the news entries, a line each, for the glyphs the fonts need.
std::string news_text(std::span<const NewsEntry> entries) {
  std::string text;
  const auto add = [&text](std::string_view line) {
    text += line;
    text += '\n';
  };
  for (const NewsEntry& entry : entries) {
    add(entry.title);
    add(entry.date);
    add(entry.build);
    for (const std::string& line : entry.lines) add(line);
  }
  return text;
}

}  // namespace

int run_main_window(const AppStart& start, const Environment& environment, const LookAssets& assets,
                    std::ostream& err, const std::function<void()>& shown) {
  PreparedLook prepared(assets, platform::user_cache_folder(environment), news_text_sizes());
  auto window = SystemWindow::open(main_window_options(), assets.window_icon_rgba,
                                   [&prepared](float scale) { prepared.prepare(scale); });
  if (!window) {
    err << window.error() << '\n';
    return 1;
  }
  SystemWindowShell shell(**window);
  LoadedLook loaded(prepared, (*window)->design_scale());
  const ScreenKit kit = loaded.kit();

  std::uint64_t pictures_made = 0;
  NewsTextures news_textures([&loaded, &pictures_made](const RgbaImage& image) {
    return texture_ref(
        loaded.store().make_texture("news:" + std::to_string(++pictures_made), image));
  });
  // The jobs wait for the first frame: on a software renderer drawing it takes every core.
  LauncherApp app = LauncherApp::create(start, system_app_services(environment, shell),
                                        LauncherApp::Jobs::start_later);
  MainViewState state;
  std::uint64_t news_version = 0;

  // Made once a frame, after the job reports and before the frame is drawn from it.
  AppView view;
  // The jobs start once the frame the window shows with is drawn.
  bool first_frame_drawn = false;
  const auto take_reports = [&]() {
    if (std::exchange(first_frame_drawn, true)) app.start_jobs();
    news_textures.take(app.take_job_reports());
    view = app.view();
    news_textures.show_in(view);
    if (view.news_entries_version == news_version) return;
    news_version = view.news_entries_version;
    if (loaded.take_text(news_text(view.news_entries))) (*window)->reload_fonts();
  };
  const auto frame = [&]() {
    ScreenActions actions;
    RepaintRequest repaint;
    draw_main_screen(view, state, actions, shell, kit, repaint);
    app.act(actions);
    repaint.add(app.repaint_within());
    return repaint.soonest();
  };
  (*window)->run(frame, take_reports, shown);
  app.close();
  return 0;
}

}  // namespace quarnel
