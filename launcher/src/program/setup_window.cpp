/*
 * Runs the setup window from opening to closing. Fonts and pictures are prepared through a
 * callback given to the window's opening, and the loaded look is then made at the scale the window
 * really has. Each frame takes job reports, builds a view, draws it, passes the user's actions to
 * the controller and returns the soonest repaint wanted.
 */
#include "program/setup_window.h"

#include <string>

#include "platform/files/cache_folder.h"
#include "program/loaded_look.h"
#include "text/setup_texts.h"
#include "ui/setup_screen.h"
#include "window/system_window.h"
#include "window/system_window_shell.h"

namespace quarnel {

int run_setup_window(const SetupStart& start, const Environment& environment,
                     const LookAssets& assets, std::ostream& err) {
  const WindowOptions options =
      setup_window_options(std::string(setup_text(SetupText::Title, start.lang)));
  // Declared before the loaded look, which refers to it, so that it is destroyed after it.
  PreparedLook prepared(assets, platform::user_cache_folder(environment));
  auto window = SystemWindow::open(options, assets.window_icon_rgba,
                                   [&prepared](float scale) { prepared.prepare(scale); });
  if (!window) {
    err << window.error() << '\n';
    return 1;
  }
  SystemWindowShell shell(**window);
  LoadedLook loaded(prepared, (*window)->design_scale());
  const ScreenKit kit = loaded.kit();

  SetupApp app = SetupApp::create(start, system_setup_services(environment, shell));

  (*window)->run([&]() {
    app.take_job_reports();
    const SetupView view = app.view();
    SetupActions actions;
    RepaintRequest repaint;
    draw_setup_screen(view, actions, shell, kit, repaint);
    app.act(actions);
    repaint.add(app.repaint_within());
    return repaint.soonest();
  });
  return 0;
}

}  // namespace quarnel
