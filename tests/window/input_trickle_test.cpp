#include "window/input_trickle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel {
namespace {

SDL_Event motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event button(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = code;
  return event;
}

SDL_Event text(const char* typed) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, typed, sizeof event.text.text);
  return event;
}

// One frame's events in a short form: "move 5,5", "down 5,5", "up 5,5", "key+ 8", "key- 8",
// "text ab".
std::string describe(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return "move " + std::to_string(event.motion.x) + "," + std::to_string(event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return std::string(event.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") +
             std::to_string(event.button.x) + "," + std::to_string(event.button.y);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return std::string(event.type == SDL_KEYDOWN ? "key+ " : "key- ") +
             std::to_string(event.key.keysym.sym);
    case SDL_TEXTINPUT:
      return std::string("text ") + event.text.text;
    default:
      return "other";
  }
}

// The frames that one batch of events is given to the toolkit in.
std::vector<std::vector<std::string>> frames_of(const std::vector<SDL_Event>& batch) {
  InputTrickle trickle;
  for (const SDL_Event& event : batch) trickle.push(event);
  std::vector<std::vector<std::string>> frames;
  while (!trickle.empty()) {
    std::vector<std::string> frame;
    for (const SDL_Event& event : trickle.take_frame()) frame.push_back(describe(event));
    frames.push_back(frame);
  }
  return frames;
}

TEST(InputTrickle, EveryButtonAndKeyChangeGetsAFrameOfItsOwn) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> batch;
    std::vector<std::vector<std::string>> frames;
  };
  const Case cases[] = {
      {"two clicks at two places stay two clicks there",
       {motion(10, 10), button(SDL_MOUSEBUTTONDOWN, 10, 10), button(SDL_MOUSEBUTTONUP, 10, 10),
        motion(300, 40), button(SDL_MOUSEBUTTONDOWN, 300, 40), button(SDL_MOUSEBUTTONUP, 300, 40)},
       {{"move 10,10", "down 10,10"}, {"up 10,10"}, {"move 300,40", "down 300,40"}, {"up 300,40"}}},
      {"a key pressed and released between two frames still types",
       {key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_BACKSPACE)},
       {{"key+ 8"}, {"key- 8"}}},
      {"text stays whole beside its key",
       {key(SDL_KEYDOWN, SDLK_a), text("a\xC3\xA7"), key(SDL_KEYUP, SDLK_a)},
       {{"key+ 97", "text a\xC3\xA7"}, {"key- 97"}}},
      {"a button and a key change may share a frame",
       {button(SDL_MOUSEBUTTONDOWN, 1, 2), key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYUP, SDLK_a)},
       {{"down 1,2", "key+ 97"}, {"key- 97"}}},
      {"a move after a press waits, so the press lands where it was made",
       {button(SDL_MOUSEBUTTONDOWN, 5, 5), motion(90, 90), button(SDL_MOUSEBUTTONUP, 90, 90)},
       {{"down 5,5"}, {"move 90,90", "up 90,90"}}},
      {"moves alone all go at once", {motion(1, 1), motion(2, 2)}, {{"move 1,1", "move 2,2"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frames_of(c.batch), c.frames) << c.what;
  }
}

TEST(InputTrickle, InputArrivingLaterQueuesBehindWhatIsKept) {
  InputTrickle trickle;
  trickle.push(key(SDL_KEYDOWN, SDLK_a));
  trickle.push(key(SDL_KEYUP, SDLK_a));
  ASSERT_EQ(trickle.take_frame().size(), 1u);
  trickle.push(key(SDL_KEYDOWN, SDLK_b));
  const std::vector<SDL_Event> second = trickle.take_frame();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(describe(second[0]), "key- 97");
  EXPECT_EQ(describe(trickle.take_frame().at(0)), "key+ 98");
  EXPECT_TRUE(trickle.empty());
  EXPECT_TRUE(trickle.take_frame().empty());
}

}  // namespace
}  // namespace quarnel
