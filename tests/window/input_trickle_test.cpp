/*
 * Checks how a batch of SDL events is split into the frames handed to the toolkit. Small builders
 * make the events, a helper pushes the whole batch and drains it frame by frame, and every event
 * is turned into a short string so that frames compare as nested lists. A table of batches covers
 * which events may share a frame and which must wait. Two more tests take frames directly, for a
 * long typed text and for events pushed between two frames.
 */
#include "window/input_trickle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel {
namespace {

// The event is zeroed first, so the fields not set here have a defined value; the other builders
// do the same.
SDL_Event motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// `which` is the mouse button and goes into `event.button.button`, not into SDL's field called
// `which`, the mouse id. The short form leaves the button out, so a left and a right press at one
// place both read "down 5,5".
SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.button = which;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// `mod` is the modifier state carried by the event itself, apart from any press of the modifier
// key, so a Ctrl+A batch needs both the Ctrl press and KMOD_LCTRL on the A. The short form does
// not show it.
SDL_Event key(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = code;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event text(const char* typed) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // SDL keeps the text in a fixed array inside the event; SDL_strlcpy cuts what does not fit and
  // still ends it with a zero.
  SDL_strlcpy(event.text.text, typed, sizeof event.text.text);
  return event;
}

// One frame's events in a short form: "move 5,5", "down 5,5", "up 5,5", "key+ A", "key- A",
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
             SDL_GetScancodeName(event.key.keysym.scancode);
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
  // The loop ends only if take_frame hands over at least one event whenever something is queued.
  while (!trickle.empty()) {
    std::vector<std::string> frame;
    for (const SDL_Event& event : trickle.take_frame()) frame.push_back(describe(event));
    frames.push_back(frame);
  }
  return frames;
}

// The key events and text of typing `typed` (lower-case letters, digits and spaces; an upper-case
// letter is typed with Shift) at full speed.
std::vector<SDL_Event> typing(const std::string& typed) {
  std::vector<SDL_Event> events;
  for (const char c : typed) {
    const bool upper = c >= 'A' && c <= 'Z';
    const char lower = upper ? static_cast<char>(c - 'A' + 'a') : c;
    // SDL numbers the digit keys 1 to 9 and then 0, so '0' needs a branch of its own: '7' becomes
    // SDL_SCANCODE_1 + 6, but '0' - '1' would give -1. Any other character falls through to the
    // letter branch and would get a wrong scancode.
    const SDL_Scancode code = lower == ' '   ? SDL_SCANCODE_SPACE
                              : lower == '0' ? SDL_SCANCODE_0
                              : lower >= '1' && lower <= '9'
                                  ? static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (lower - '1'))
                                  : static_cast<SDL_Scancode>(SDL_SCANCODE_A + (lower - 'a'));
    const Uint16 mod = upper ? KMOD_LSHIFT : KMOD_NONE;
    // 'H' gives five events: Shift down, H down, text "H", H up, Shift up; 'h' gives three. The
    // Shift release carries no modifier, as Shift is no longer held by then.
    if (upper) events.push_back(key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, mod));
    events.push_back(key(SDL_KEYDOWN, code, mod));
    // Each char becomes a text event of its own, so a character of several UTF-8 bytes would be
    // split across events.
    const char one[] = {c, '\0'};
    events.push_back(text(one));
    events.push_back(key(SDL_KEYUP, code, mod));
    if (upper) events.push_back(key(SDL_KEYUP, SDL_SCANCODE_LSHIFT));
  }
  return events;
}

// Lets a case put hand-made events and the output of typing() into one batch, in the order given.
std::vector<SDL_Event> joined(std::vector<std::vector<SDL_Event>> parts) {
  std::vector<SDL_Event> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(InputTrickle, OnlyChangesTheToolkitWouldMissWaitForAnotherFrame) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> batch;
    // The expected frames, joined end to end, give the batch back in order: events are delayed,
    // not reordered or dropped.
    std::vector<std::vector<std::string>> frames;
  };
  // A frame ends before the first event that has to wait, and everything behind it waits too. In
  // the first case the move and the press share a frame, the release needs the next one, and the
  // second move stays behind that release. Whether a key's release waits depends on what the key
  // does: in plain typing A's press, text and release share a frame, while with Ctrl held the
  // release of A goes to the next one.
  const Case cases[] = {
      {"two clicks at two places stay two clicks there",
       {motion(10, 10), button(SDL_MOUSEBUTTONDOWN, 10, 10), button(SDL_MOUSEBUTTONUP, 10, 10),
        motion(300, 40), button(SDL_MOUSEBUTTONDOWN, 300, 40), button(SDL_MOUSEBUTTONUP, 300, 40)},
       {{"move 10,10", "down 10,10"}, {"up 10,10"}, {"move 300,40", "down 300,40"}, {"up 300,40"}}},
      {"a move after a press waits, so the press lands where it was made",
       {button(SDL_MOUSEBUTTONDOWN, 5, 5), motion(90, 90), button(SDL_MOUSEBUTTONUP, 90, 90)},
       {{"down 5,5"}, {"move 90,90", "up 90,90"}}},
      {"two buttons share a frame",
       {button(SDL_MOUSEBUTTONDOWN, 5, 5), button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)},
       {{"down 5,5", "down 5,5"}}},
      {"moves alone all go at once", {motion(1, 1), motion(2, 2)}, {{"move 1,1", "move 2,2"}}},
      {"a key that types nothing is pressed and released in frames of its own",
       {key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), key(SDL_KEYUP, SDL_SCANCODE_BACKSPACE)},
       {{"key+ Backspace"}, {"key- Backspace"}}},
      {"keys after a click wait, so a field the click starts editing sees them",
       {button(SDL_MOUSEBUTTONDOWN, 1, 2), key(SDL_KEYDOWN, SDL_SCANCODE_LEFT),
        key(SDL_KEYDOWN, SDL_SCANCODE_UP), key(SDL_KEYUP, SDL_SCANCODE_LEFT)},
       {{"down 1,2"}, {"key+ Left", "key+ Up"}, {"key- Left"}}},
      {"a click after keys waits, so the field they went to takes them before it ends",
       {key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), button(SDL_MOUSEBUTTONDOWN, 1, 2)},
       {{"key+ Backspace"}, {"down 1,2"}}},
      {"typed text goes whole with its keys, Shift and a repeated letter included",
       typing("Hi ii"),
       {{"key+ Left Shift", "key+ H", "text H", "key- H", "key- Left Shift", "key+ I", "text i",
         "key- I", "key+ Space", "text  ", "key- Space", "key+ I", "text i", "key- I", "key+ I",
         "text i", "key- I"}}},
      {"a shortcut is seen held: Ctrl+A, then Backspace, then the text typed after them",
       joined({{key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL),
                key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LCTRL), key(SDL_KEYUP, SDL_SCANCODE_A),
                key(SDL_KEYUP, SDL_SCANCODE_LCTRL), key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE),
                key(SDL_KEYUP, SDL_SCANCODE_BACKSPACE)},
               typing("ab")}),
       {{"key+ Left Ctrl", "key+ A"},
        {"key- A", "key- Left Ctrl", "key+ Backspace"},
        {"key- Backspace", "key+ A", "text a", "key- A", "key+ B", "text b", "key- B"}}},
      {"Ctrl let go right after the A of Ctrl+A waits, so the A is read with Ctrl held",
       {key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL),
        key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LCTRL), key(SDL_KEYUP, SDL_SCANCODE_LCTRL),
        key(SDL_KEYUP, SDL_SCANCODE_A)},
       {{"key+ Left Ctrl", "key+ A"}, {"key- Left Ctrl", "key- A"}}},
      {"text typed after a read key press waits, so it is not taken before that key",
       joined({{key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE)}, typing("x")}),
       {{"key+ Backspace", "key+ X"}, {"text x", "key- X"}}},
      {"Shift held over a key the toolkit reads stays held for it",
       {key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT),
        key(SDL_KEYDOWN, SDL_SCANCODE_TAB, KMOD_LSHIFT), key(SDL_KEYUP, SDL_SCANCODE_LSHIFT),
        key(SDL_KEYUP, SDL_SCANCODE_TAB)},
       {{"key+ Left Shift", "key+ Tab"}, {"key- Left Shift", "key- Tab"}}},
      {"a click after typed text waits, so the field takes the text before the click ends it",
       joined({typing("ab"), {motion(9, 9), button(SDL_MOUSEBUTTONDOWN, 9, 9)}}),
       {{"key+ A", "text a", "key- A", "key+ B", "text b", "key- B", "move 9,9"}, {"down 9,9"}}},
      {"text after a click waits for the click's frame to pass",
       {button(SDL_MOUSEBUTTONDOWN, 5, 5), text("q")},
       {{"down 5,5"}, {"text q"}}},
  };
  for (const Case& c : cases) {
    // Comparing nested lists checks the frame boundaries as well as the order of events.
    EXPECT_EQ(frames_of(c.batch), c.frames) << c.what;
  }
}

TEST(InputTrickle, FiftyCharactersTypedAtFullSpeedGoInOneFrame) {
  const std::string typed = "The Quick brown fox 0123456789 jumps Over the lazy";
  // Keeps the sample in step with the test's name. Its three capitals add a Shift press and
  // release each, so the batch is 50 * 3 + 3 * 2 = 156 events.
  ASSERT_EQ(typed.size(), 50u);
  InputTrickle trickle;
  for (const SDL_Event& event : typing(typed)) trickle.push(event);
  std::string shown;
  for (const SDL_Event& event : trickle.take_frame()) {
    if (event.type == SDL_TEXTINPUT) shown += event.text.text;
  }
  EXPECT_EQ(shown, typed);
  // The text alone could be complete while the last key releases were still waiting; an empty
  // queue shows that they went in the same frame.
  EXPECT_TRUE(trickle.empty());
}

TEST(InputTrickle, InputArrivingLaterQueuesBehindWhatIsKept) {
  InputTrickle trickle;
  trickle.push(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  trickle.push(key(SDL_KEYUP, SDL_SCANCODE_LEFT));
  // The press goes alone; the release of the same key stays queued while new events arrive.
  ASSERT_EQ(trickle.take_frame().size(), 1u);
  trickle.push(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
  trickle.push(key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
  const std::vector<SDL_Event> second = trickle.take_frame();
  // The kept release of Left comes first and the press of Right joins it, being another key. The
  // release of Right has to wait for its own press to be seen.
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(describe(second[0]), "key- Left");
  EXPECT_EQ(describe(second[1]), "key+ Right");
  EXPECT_EQ(describe(trickle.take_frame().at(0)), "key- Right");
  EXPECT_TRUE(trickle.empty());
  // Taking a frame from an empty queue is allowed and gives no events.
  EXPECT_TRUE(trickle.take_frame().empty());
}

}  // namespace
}  // namespace quarnel
