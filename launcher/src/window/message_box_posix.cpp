/*
 * Shows the question through SDL's message box and turns the pressed button's id into yes, no or
 * nothing.
 */
#include <SDL.h>

#include <string>

#include "window/message_box.h"

namespace quarnel {

std::optional<bool> ask_yes_no(std::string_view title, std::string_view question) {
  constexpr int kYes = 1;
  constexpr int kNo = 0;
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
  };
  // A string_view need not end in a null, which SDL's C strings require.
  const std::string title_text(title);
  const std::string question_text(question);
  const SDL_MessageBoxData box{
      SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
      nullptr,
      title_text.c_str(),
      question_text.c_str(),
      SDL_arraysize(buttons),
      buttons,
      nullptr,
  };
  // Equals neither button's id, so it reads as No.
  int answer = -1;
  if (SDL_ShowMessageBox(&box, &answer) != 0) return std::nullopt;
  return answer == kYes;
}

}  // namespace quarnel
