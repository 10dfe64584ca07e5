/*
 * Two table-driven tests pair a path with the exact reason expected for its refusal, or with an
 * empty text where check_file_name or check_tree_path must accept it. outcome() turns a check's
 * result into a string, so acceptance and refusal go through one comparison. Since reasons are
 * compared word for word, a path that breaks several rules also fixes which rule is reported
 * first.
 */
#include "manifest/path_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace quarnel {
namespace {

struct PathCase {
  std::string path;
  std::string reason;  // empty: accepted
};

// Success becomes the empty string, so a refusal with an empty reason would pass for an
// acceptance. The error is a view and is copied before the comparison.
std::string outcome(const Result<void, std::string_view>& result) {
  return result ? std::string() : std::string(result.error());
}

TEST(CheckFileName, AcceptsAndRefusesByEveryRule) {
  // The length limit lies at 64: 60 + 4 characters pass, 61 + 4 do not. Device names are matched
  // in any case on the part before the first dot, so con.tar.exe is refused and com10.exe passes.
  // The name with a NUL inside needs its explicit length of 9, or the string would end after "ga".
  const PathCase cases[] = {
      {"Game.exe", ""},
      {"a-b_c.dll", ""},
      {"DATA.PACK", ""},
      {"game.EXE", ""},
      {"9lives.pack", ""},
      {"com0.exe", ""},
      {"lpt0.dll", ""},
      {"console.exe", ""},
      {"comx.exe", ""},
      {"com10.exe", ""},
      {"a.b.pack", ""},
      {std::string(60, 'a') + ".exe", ""},
      {std::string(61, 'a') + ".exe", "bad file name"},
      {"", "bad file name"},
      {"game.", "bad file name"},
      {".hidden.dll", "bad file name"},
      {"_x.exe", "bad file name"},
      {"-x.exe", "bad file name"},
      {"my game.exe", "bad file name"},
      {"bin/game.exe", "bad file name"},
      {"bin\\game.exe", "bad file name"},
      {"..", "bad file name"},
      {"g\xc3\xa1me.exe", "bad file name"},
      {std::string("ga\0me.exe", 9), "bad file name"},
      {"con.exe", "device name"},
      {"NUL.dll", "device name"},
      {"prn.pack", "device name"},
      {"Aux.exe", "device name"},
      {"com1.pack", "device name"},
      {"LPT9.exe", "device name"},
      {"con", "device name"},
      {"con.tar.exe", "device name"},
      {"readme.txt", "only .exe .dll .pack"},
      {"game", "only .exe .dll .pack"},
      {"game.exe.txt", "only .exe .dll .pack"},
      {"game.bat", "only .exe .dll .pack"},
      {"game.exe_", "only .exe .dll .pack"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(outcome(check_file_name(c.path)), c.reason) << c.path;
  }
}

TEST(CheckTreePath, AcceptsAndRefusesByEveryRule) {
  // Twelve parts are the deepest path accepted. Adding "/m", or just a closing slash, makes
  // thirteen, and depth is reported before the empty last name.
  const std::string twelve = "a/b/c/d/e/f/g/h/i/j/k/l";
  // The whole path may have 240 characters (96 + 1 + 96 + 1 + 46) and a single part 96. Script
  // endings count on the last part alone, so a.bat/b.bin passes. Device names are refused in
  // folders too, and with a space before the dot, as in "con .txt".
  const PathCase cases[] = {
      {"Data/Level 1/map.bin", ""},
      {"game.exe", ""},
      {"Game.EXE", ""},
      {"readme", ""},
      {"data/notes.txt", ""},
      {"com0/x.bin", ""},
      {"Data/x.pack", ""},
      {twelve, ""},
      {std::string(96, 'a'), ""},
      {std::string(96, 'a') + "/" + std::string(96, 'b') + "/" + std::string(46, 'c'), ""},
      {std::string(96, 'a') + "/" + std::string(96, 'b') + "/" + std::string(47, 'c'), "bad path"},
      {"", "bad path"},
      {twelve + "/m", "too deep"},
      {"a/b/c/d/e/f/g/h/i/j/k/l/", "too deep"},
      {std::string(97, 'a'), "bad name"},
      {"bin/game.exe", ".exe only in the root folder"},
      {"bin/Game.ExE", ".exe only in the root folder"},
      {"tools/setup.BAT", "script or shortcut ending"},
      {"run.lnk", "script or shortcut ending"},
      {"a.cmd", "script or shortcut ending"},
      {"a.com", "script or shortcut ending"},
      {"a.ps1", "script or shortcut ending"},
      {"a.vbs", "script or shortcut ending"},
      {"a.msi", "script or shortcut ending"},
      {"a.scr", "script or shortcut ending"},
      {"a.hta", "script or shortcut ending"},
      {"a.wsf", "script or shortcut ending"},
      {"a.reg", "script or shortcut ending"},
      {"a.cpl", "script or shortcut ending"},
      {"a.pif", "script or shortcut ending"},
      {"x/y.jar", "script or shortcut ending"},
      {"a.bat/b.bin", ""},
      {"a/../b", "bad name"},
      {"..", "bad name"},
      {"./a", "bad name"},
      {"a//b", "bad name"},
      {"/a", "bad name"},
      {"a/", "bad name"},
      {"a\\b", "bad name"},
      {"C:/x.bin", "bad name"},
      {"a/b /c", "bad name"},
      {"a/ b/c", "bad name"},
      {"a/b./c", "bad name"},
      {"a/.git/c", "bad name"},
      {"a/b\tc", "bad name"},
      {"d\xc3\xa1ta/x.bin", "bad name"},
      {"aux/x.bin", "device name"},
      {"con .txt", "device name"},
      {"data/LPT3 .log", "device name"},
      {"nul", "device name"},
      {"Com7.dat", "device name"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(outcome(check_tree_path(c.path)), c.reason) << c.path;
  }
}

}  // namespace
}  // namespace quarnel
