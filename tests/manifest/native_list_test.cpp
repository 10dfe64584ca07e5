/*
 * Checks read_native, which turns the "native" object of a manifest into a NativePayload or
 * refuses it with a text. Most tests start from a small valid list, flat or tree, change one thing
 * and compare the whole refusal text, where an empty text means accepted. Because the rest of the
 * list stays valid, the expected text also shows which check answered. The flat and the tree
 * layout have separate tables, since they differ in allowed paths, number of files and the
 * launcher entry.
 */
#include "manifest/native_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quarnel {
namespace {

// Both are well-formed hashes, 64 lower-case hex digits. Two different ones let a list of pieces
// show that its entries are kept apart.
const std::string kShaA(64, 'a');
const std::string kShaB(64, 'b');

// The default of 10 bytes comes without chunk keys, which makes a valid entry for an unsplit file.
Json file(const std::string& path, std::uint64_t size = 10) {
  return Json{{"path", path}, {"sha256", kShaA}, {"size", size}};
}

// A valid flat list carries no layout key at all. The package is 7u because the JSON type
// remembers signedness, and a signed number is refused even when it is not below zero, as the
// "package minus zero" row shows.
Json flat_list() {
  return Json{{"package", 7u},
              {"files_url", "native/"},
              {"game", "Game.exe"},
              {"files", Json::array({file("Game.exe"), file("data.pack")})}};
}

// Unlike a flat list, it must name its layout, and its paths may have folders, spaces and endings
// such as .bin.
Json tree_list() {
  return Json{{"layout", "tree"},
              {"package", 3u},
              {"files_url", "native/"},
              {"game", "game.exe"},
              {"files", Json::array({file("game.exe"), file("Data/level 1.bin")})}};
}

// The detail of a refused list, or "" when it was accepted.
std::string refusal(const Json& native, FileLayout layout) {
  const auto result = read_native(native, layout);
  return result ? std::string() : result.error();
}

// Parsed text keeps unsigned, negative and fractional numbers apart as the manifest does.
Json parsed(const char* text) { return Json::parse(text); }

TEST(ReadNative, ConvertsAFlatList) {
  Json native = flat_list();
  native["launcher"] = "Launcher.exe";
  native["dev"] = true;
  // The launcher has to be an .exe in the file list, so naming it above is not enough.
  native["files"].push_back(file("Launcher.exe"));
  // 2 * 1048576 + 1 = 2097153 bytes make two full pieces and one of a single byte, hence the three
  // hashes below.
  native["files"][1]["size"] = 2u * 1048576u + 1u;
  native["files"][1]["chunk"] = 1048576u;
  native["files"][1]["chunks"] = Json::array({kShaA, kShaB, kShaA});
  // A key the reader does not know must not make it refuse the list.
  native["unknown"] = "ignored";

  const auto result = read_native(native, FileLayout::flat);
  ASSERT_TRUE(result) << result.error();
  const NativePayload& list = result.value();
  EXPECT_EQ(list.game, "Game.exe");
  EXPECT_EQ(list.launcher, "Launcher.exe");
  EXPECT_EQ(list.package, 7u);
  EXPECT_TRUE(list.dev);
  ASSERT_EQ(list.files.size(), 3u);
  // The fields are given by position: path, hash, piece size, piece hashes and, last, the file
  // size. An unsplit file has no piece size and no hashes.
  EXPECT_EQ(list.files[0], (FileEntry{"Game.exe", kShaA, std::nullopt, {}, 10}));
  EXPECT_EQ(list.files[1],
            (FileEntry{"data.pack", kShaA, 1048576u, {kShaA, kShaB, kShaA}, 2u * 1048576u + 1u}));
}

TEST(ReadNative, ConvertsATreeList) {
  const auto result = read_native(tree_list(), FileLayout::tree);
  ASSERT_TRUE(result) << result.error();
  EXPECT_FALSE(result->launcher);
  EXPECT_FALSE(result->dev);
  EXPECT_EQ(result->files[1].path, "Data/level 1.bin");
}

TEST(ReadNative, RefusesTheOtherClientsLayout) {
  Json flat_with_text = flat_list();
  // Even the text "flat" is refused by the flat client, which accepts a list without a layout. A
  // layout that is not text, like the 7 below, counts as none.
  flat_with_text["layout"] = "flat";
  EXPECT_EQ(refusal(flat_with_text, FileLayout::flat),
            "native: the layout belongs to another client");
  Json flat_with_number = flat_list();
  flat_with_number["layout"] = 7;
  EXPECT_EQ(refusal(flat_with_number, FileLayout::flat), "");
  Json tree_without = tree_list();
  // The tree client needs the key, so a missing layout is refused just like a foreign one.
  tree_without.erase("layout");
  EXPECT_EQ(refusal(tree_without, FileLayout::tree),
            "native: the layout belongs to another client");
  EXPECT_EQ(refusal(tree_list(), FileLayout::flat), "native: the layout belongs to another client");
  EXPECT_EQ(refusal(Json::array(), FileLayout::flat), "native is not an object");
}

struct ListCase {
  const char* name;
  // Edits a valid list in place; it may remove keys or replace whole entries.
  std::function<void(Json&)> change;
  // The complete expected text, or empty when the changed list must still be accepted.
  std::string refusal;
};

TEST(ReadNative, RefusesEachBadKeyOfAFlatList) {
  // This is 2^31, the largest size accepted: the "largest size" row passes, and 2147483649 is
  // refused.
  const std::string max_size = "2147483648";
  // Numbers that matter by their spelling go through parsed(): 1.0 and 1e0 equal 1 but are read as
  // fractions, and 18446744073709551616 is 2^64, one more than 64 bits can hold. Names of programs
  // are compared without regard to case, so GAME.EXE finds Game.exe, and a launcher called
  // game.exe counts as the game itself. Control characters in a refused path appear as escapes in
  // the text, and a path that is missing or not text appears as empty.
  const ListCase cases[] = {
      {"package missing", [](Json& n) { n.erase("package"); }, "native: bad package"},
      {"package negative", [](Json& n) { n["package"] = parsed("-1"); }, "native: bad package"},
      {"package minus zero", [](Json& n) { n["package"] = parsed("-0"); }, "native: bad package"},
      {"package fraction", [](Json& n) { n["package"] = parsed("1.0"); }, "native: bad package"},
      {"package exponent", [](Json& n) { n["package"] = parsed("1e0"); }, "native: bad package"},
      {"package too big", [](Json& n) { n["package"] = parsed("18446744073709551616"); },
       "native: bad package"},
      {"package as text", [](Json& n) { n["package"] = "7"; }, "native: bad package"},
      {"files_url", [](Json& n) { n["files_url"] = "native"; }, "native: bad files_url"},
      {"files_url missing", [](Json& n) { n.erase("files_url"); }, "native: bad files_url"},
      {"no files", [](Json& n) { n["files"] = Json::array(); }, "native: bad file list"},
      {"files object", [](Json& n) { n["files"] = Json::object(); }, "native: bad file list"},
      {"65 files",
       [](Json& n) {
         // With the two entries already in the list this makes 65. Each name is new and valid, so
         // only the count can be at fault.
         for (int i = 0; i < 63; ++i) n["files"].push_back(file("f" + std::to_string(i) + ".dll"));
       },
       "native: bad file list"},
      {"refused path", [](Json& n) { n["files"][1]["path"] = "readme.txt"; },
       "native: refused path readme.txt: only .exe .dll .pack"},
      {"tree path in flat list", [](Json& n) { n["files"][1]["path"] = "data/x.pack"; },
       "native: refused path data/x.pack: bad file name"},
      {"control characters in a path", [](Json& n) { n["files"][1]["path"] = "a\nb\x1b[2J.pack"; },
       "native: refused path a\\nb\\x1b[2J.pack: bad file name"},
      {"entry not an object", [](Json& n) { n["files"][1] = 5; },
       "native: refused path : bad file name"},
      {"path not text", [](Json& n) { n["files"][1]["path"] = 5; },
       "native: refused path : bad file name"},
      {"duplicate path",
       [](Json& n) {
         // Game.exe and Game.pack may stand together because their endings differ. game.PACK
         // equals Game.pack apart from case, and the text names the later of the two as it was
         // written.
         n["files"] = Json::array({file("Game.exe"), file("Game.pack"), file("game.PACK")});
       },
       "native: duplicate path game.PACK"},
      {"upper-case sha", [](Json& n) { n["files"][1]["sha256"] = std::string(64, 'A'); },
       "native: bad sha256 for data.pack"},
      {"short sha", [](Json& n) { n["files"][1]["sha256"] = std::string(63, 'a'); },
       "native: bad sha256 for data.pack"},
      {"size too big", [&](Json& n) { n["files"][1]["size"] = parsed("2147483649"); },
       "native: bad size for data.pack"},
      {"size negative", [](Json& n) { n["files"][1]["size"] = parsed("-1"); },
       "native: bad size for data.pack"},
      {"size missing", [](Json& n) { n["files"][1].erase("size"); },
       "native: bad size for data.pack"},
      {"largest size", [&](Json& n) { n["files"][1]["size"] = parsed(max_size.c_str()); }, ""},
      {"game missing", [](Json& n) { n.erase("game"); },
       "native: game is not an .exe of the file list"},
      {"game not listed", [](Json& n) { n["game"] = "Other.exe"; },
       "native: game is not an .exe of the file list"},
      {"game not a program", [](Json& n) { n["game"] = "data.pack"; },
       "native: game is not an .exe of the file list"},
      {"game in other case", [](Json& n) { n["game"] = "GAME.EXE"; }, ""},
      {"launcher same as game", [](Json& n) { n["launcher"] = "game.exe"; },
       "native: launcher is not another .exe of the file list"},
      {"launcher not listed", [](Json& n) { n["launcher"] = "Launcher.exe"; },
       "native: launcher is not another .exe of the file list"},
      {"launcher not text", [](Json& n) { n["launcher"] = nullptr; },
       "native: launcher is not another .exe of the file list"},
      {"dev as text", [](Json& n) { n["dev"] = "true"; }, "native: dev is not a boolean"},
  };
  for (const ListCase& c : cases) {
    // A fresh list for each case, since the change before it may have removed keys.
    Json native = flat_list();
    c.change(native);
    EXPECT_EQ(refusal(native, FileLayout::flat), c.refusal) << c.name;
  }
}

TEST(ReadNative, ChecksPieceSizesAndCounts) {
  const std::uint64_t mib = 1048576;
  // Gives data.pack a size and piece keys. A null argument leaves its key out, so a missing key
  // can be told from one with a bad value.
  const auto split = [](std::uint64_t size, Json chunk, Json chunks) {
    Json native = flat_list();
    native["files"][1]["size"] = size;
    if (!chunk.is_null()) native["files"][1]["chunk"] = chunk;
    if (!chunks.is_null()) native["files"][1]["chunks"] = chunks;
    return native;
  };
  const auto hashes = [](std::size_t n) { return Json(std::vector<std::string>(n, kShaB)); };
  const std::string wrong = "native: wrong number of chunks for data.pack";

  // An empty file is accepted without piece keys, but not with a piece size and an empty list, as
  // the next line shows.
  EXPECT_EQ(refusal(split(0, nullptr, nullptr), FileLayout::flat), "");
  EXPECT_EQ(refusal(split(0, mib, Json::array()), FileLayout::flat), wrong);
  // 2097153 bytes in pieces of 1048576 round up to 3.
  EXPECT_EQ(refusal(split(2 * mib + 1, mib, hashes(3)), FileLayout::flat), "");
  EXPECT_EQ(refusal(split(2 * mib + 1, mib, hashes(2)), FileLayout::flat), wrong);
  // An exact multiple gets no extra empty piece: 2097152 / 1048576 = 2, so 3 hashes are one too
  // many.
  EXPECT_EQ(refusal(split(2 * mib, mib, hashes(2)), FileLayout::flat), "");
  EXPECT_EQ(refusal(split(2 * mib, mib, hashes(3)), FileLayout::flat), wrong);
  // 128 MiB is the largest piece size, and it may exceed the file, which then is one piece.
  EXPECT_EQ(refusal(split(1, 128 * mib, hashes(1)), FileLayout::flat), "");
  EXPECT_EQ(refusal(split(2 * mib, mib, hashes(4097)), FileLayout::flat), wrong);
  // One byte under the smallest piece size of 1 MiB; the next check is one byte over the largest.
  EXPECT_EQ(refusal(split(5, mib - 1, hashes(1)), FileLayout::flat),
            "native: bad chunk size for data.pack");
  EXPECT_EQ(refusal(split(5, 128 * mib + 1, hashes(1)), FileLayout::flat),
            "native: bad chunk size for data.pack");
  // The value equals 1 MiB, but a number written with a fraction is not taken as a size.
  EXPECT_EQ(refusal(split(5, parsed("1048576.0"), hashes(1)), FileLayout::flat),
            "native: bad chunk size for data.pack");
  // One key without the other is refused: hashes alone lack a piece size, and a piece size alone,
  // below, lacks its list.
  EXPECT_EQ(refusal(split(5, nullptr, hashes(1)), FileLayout::flat),
            "native: bad chunk size for data.pack");
  EXPECT_EQ(refusal(split(5, mib, nullptr), FileLayout::flat),
            "native: bad chunk list for data.pack");
  EXPECT_EQ(refusal(split(5, mib, kShaB), FileLayout::flat),
            "native: bad chunk list for data.pack");
  // One hash is the right count for 5 bytes, so the check gets as far as the hash itself, which
  // fails for its upper-case digits.
  EXPECT_EQ(refusal(split(5, mib, Json::array({std::string(64, 'B')})), FileLayout::flat),
            "native: bad chunk hash for data.pack");
  // Two entries are the right count here, and the first is valid, so this shows that later entries
  // are checked too.
  EXPECT_EQ(refusal(split(2 * mib, mib, Json::array({kShaB, 7})), FileLayout::flat),
            "native: bad chunk hash for data.pack");
}

TEST(ReadNative, RefusesTreeListsWithAFileAsFolderOrALauncher) {
  // In the row with a control character, the length 12 keeps the text after the zero byte, where a
  // plain C string would end at "Data/a". The bin/tool.exe row shows that a tree list takes
  // programs in the root folder only.
  const ListCase cases[] = {
      {"file and folder",
       [](Json& n) {
         // "data" would have to be a file and the folder of level1.pack at once, which no file
         // system can hold.
         n["files"] = Json::array({file("game.exe"), file("data"), file("data/level1.pack")});
       },
       "native: data/level1.pack is under a path that is also a file"},
      {"folder in other case",
       [](Json& n) {
         // Data and data count as one name, as they do on a file system that ignores case.
         n["files"] = Json::array({file("game.exe"), file("Data"), file("data/x.pack")});
       },
       "native: data/x.pack is under a path that is also a file"},
      {"deep folder",
       [](Json& n) {
         // The clash is not with the nearest folder: a/B/c is free, but a/B above it is the file
         // a/b in other case. Every folder above a file has to be looked at.
         n["files"] = Json::array({file("game.exe"), file("a/b"), file("a/B/c/d")});
       },
       "native: a/b/c/d is under a path that is also a file"},
      {"similar names are fine",
       [](Json& n) {
         // The folder is "data" and the file "data.bin". They share their first letters only, so
         // whole names must be compared, not beginnings.
         n["files"] = Json::array({file("game.exe"), file("data.bin"), file("data/x")});
       },
       ""},
      {"launcher", [](Json& n) { n["launcher"] = "game.exe"; },
       "native: this channel has no launcher entry"},
      {"game below the root",
       [](Json& n) {
         // The path is accepted in a tree list, so the refusal comes from the later check that the
         // game is an .exe.
         n["files"].push_back(file("bin/x.dll"));
         n["game"] = "bin/x.dll";
       },
       "native: game is not an .exe of the file list"},
      {"refused tree path", [](Json& n) { n["files"][1]["path"] = "bin/tool.exe"; },
       "native: refused path bin/tool.exe: .exe only in the root folder"},
      {"control character in a tree path",
       [](Json& n) { n["files"][1]["path"] = std::string("Data/a\0b.bin", 12); },
       "native: refused path Data/a\\x00b.bin: bad name"},
      {"4097 files",
       [](Json& n) {
         // 4095 added to the two entries already there make 4097, one over the limit.
         for (int i = 0; i < 4095; ++i) n["files"].push_back(file("d/" + std::to_string(i)));
       },
       "native: bad file list"},
      {"4096 files",
       [](Json& n) {
         // 4094 and the first two make 4096, the most a tree list may have. The names also show
         // that files without an ending are accepted in a tree.
         for (int i = 0; i < 4094; ++i) n["files"].push_back(file("d/" + std::to_string(i)));
       },
       ""},
  };
  for (const ListCase& c : cases) {
    // Begins with the tree list, so a launcher or a folder is judged by the tree rules and not
    // refused for its layout.
    Json native = tree_list();
    c.change(native);
    EXPECT_EQ(refusal(native, FileLayout::tree), c.refusal) << c.name;
  }
}

}  // namespace
}  // namespace quarnel
