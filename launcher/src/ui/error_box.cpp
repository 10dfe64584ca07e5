/*
 * Offers the buttons that fit the kind of update failure, and writes the player's choice into the
 * frame's actions. Without an error it draws nothing.
 */
#include "ui/error_box.h"

#include "text/interface_texts.h"
#include "ui/status_figures.h"
#include "window/kit_widgets.h"

namespace quarnel {
namespace {

constexpr float kTop = 724;
constexpr float kHeight = 38;
constexpr float kLeft = 56;

bool button(const MainFrame& frame, float x, float width, FixedText label, const char* id) {
  return framed_button(frame.canvas, {x, kTop, width, kHeight}, fixed_text(label, frame.view.lang),
                       {id}, !frame.state.overlay_visible());
}

// Draws nothing unless the view permits playing after the failure, so callers need not check. The
// click requests the program named by the view.
void play_anyway_at(const MainFrame& frame, float x) {
  if (!frame.view.may_play_after_failure) return;
  if (button(frame, x, 210, FixedText::PlayAnyway, "e_play")) {
    frame.actions.play = frame.view.program;
  }
}

}  // namespace

void draw_error_box(const MainFrame& frame) {
  if (frame.view.error == nullptr) return;
  switch (frame.view.error->kind) {
    case UpdateError::Kind::NotPublished: {
      float x = kLeft;
      if (frame.view.client == ClientKind::unity) {
        if (button(frame, x, 230, FixedText::UseMainClient, "e_main")) {
          frame.actions.choose_client = ClientKind::main;
        }
        // Steps past the 230-wide button and a gap of 12, to 298. For the main client, x stays at
        // 56 and the play button takes the first place.
        x += 242;
      }
      play_anyway_at(frame, x);
      return;
    }
    case UpdateError::Kind::RollbackFailed:
    case UpdateError::Kind::Config:
      // These two kinds offer only a retry, even when may_play_after_failure is set.
      if (button(frame, kLeft, 190, FixedText::TryAgain, "e_retry")) frame.actions.retry = true;
      return;
    default:
      if (button(frame, kLeft, 190, FixedText::TryAgain, "e_retry")) frame.actions.retry = true;
      play_anyway_at(frame, kLeft + 202);
      return;
  }
}

}  // namespace quarnel
