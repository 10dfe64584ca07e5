/*
 * Pins down the exact text and bytes made by the helpers for UTF-16, Windows command lines,
 * delayed removal and random data. Most checks compare with fixed strings, so the Windows rules
 * are tested on other systems too.
 */
#include <gtest/gtest.h>

#include "platform/encoding/wide_text.h"
#include "platform/process/command_line.h"
#include "platform/process/random_bytes.h"
#include "platform/shell/delayed_removal.h"

namespace quarnel::platform {
namespace {

TEST(WideText, RoundTripsEveryPlaneAndReplacesMalformedInput) {
  // These take two, three and four bytes in UTF-8. The last lies beyond U+FFFF and becomes the
  // surrogate pair D83C DFAE in UTF-16.
  const std::string text = "Vórmi \xE2\x82\xAC \xF0\x9F\x8E\xAE";  // ó, euro sign, game controller
  const std::u16string wide = utf8_to_utf16(text);
  EXPECT_EQ(wide, u"Vórmi € \U0001F3AE");
  EXPECT_EQ(utf16_to_utf8(wide), text);
  // The literal is split because "\xFFb" would be read as one longer hex escape.
  EXPECT_EQ(utf8_to_utf16("a\xFF"
                          "b"),
            u"a\uFFFDb");
  // A high surrogate without its partner becomes U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(utf16_to_utf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

// Backslashes are doubled only before a quote, including the closing one. One backslash and a
// quote thus become three backslashes and a quote, while those inside a plain path stay single.
TEST(WindowsArgumentQuoting, FollowsTheCommandLineParsingRules) {
  const struct {
    const char* argument;
    const char* quoted;
  } cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"C:\\Program Files\\", "\"C:\\Program Files\\\\\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\\"slash", "\"back\\\\\\\"slash\""},
      {"C:\\no\\quotes\\needed", "C:\\no\\quotes\\needed"},
      {"tab\there", "\"tab\there\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_windows_argument(c.argument), c.quoted) << c.argument;
  EXPECT_EQ(windows_command_line("C:\\G\\curl.exe", {"-o", "a b"}), "C:\\G\\curl.exe -o \"a b\"");
}

TEST(DelayedRemovalText, QuotesBothPathsForTheInterpreter) {
  // The ping serves as a pause, so the program can end before its file is deleted. rmdir without
  // /s removes the folder only if it is empty.
  EXPECT_EQ(
      cmd_delayed_removal_text("C:\\G\\QuarnelLauncher.exe", "C:\\G"),
      "ping 127.0.0.1 -n 3 >nul & del /f /q \"C:\\G\\QuarnelLauncher.exe\" & rmdir \"C:\\G\"");
  EXPECT_TRUE(cmd_delayed_removal_text("C:\\My Games & Co\\Q.exe", "C:\\My Games & Co"));
}

TEST(DelayedRemovalText, RefusesPathsTheInterpreterWouldExpandEvenInQuotes) {
  for (const char* folder :
       {"C:\\%USERPROFILE%", "C:\\Bang!", "C:\\Caret^", "C:\\Quote\"", "C:\\Line\nBreak"}) {
    // Each folder is tried in both places, since either path ends up in the command.
    EXPECT_EQ(cmd_delayed_removal_text("C:\\G\\Q.exe", folder), std::nullopt) << folder;
    EXPECT_EQ(cmd_delayed_removal_text(std::string(folder) + "\\Q.exe", "C:\\G"), std::nullopt)
        << folder;
  }
}

TEST(RandomBytes, FillsTheWholeBufferWithFreshBytes) {
  // Two honest fills of 64 bytes match with a chance of 1 in 2^512, so equal buffers mean that the
  // bytes are not fresh.
  std::array<std::uint8_t, 64> first{};
  std::array<std::uint8_t, 64> second{};
  ASSERT_TRUE(fill_random_bytes(first));
  ASSERT_TRUE(fill_random_bytes(second));
  EXPECT_NE(first, second);
  // The last bytes are filled too, not only a prefix.
  EXPECT_NE(std::vector<std::uint8_t>(first.end() - 16, first.end()),
            std::vector<std::uint8_t>(16));
}

}  // namespace
}  // namespace quarnel::platform
