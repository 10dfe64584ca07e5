/*
 * Checks how the text of an install folder is judged and which note the setup window shows for it.
 * check_install_folder looks at the form of the text first and at the disk afterwards. folder_note
 * builds on that verdict: a refused or noted folder gets its own text at once, otherwise the state
 * of the size check decides, and only a known total leads to a question about free space. The
 * fixture answers that question itself and records each folder asked about, so a test can also
 * show that it was never asked.
 */
#include "setup/folder_check.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "temp_folder.h"
#include "text/error_text.h"
#include "text/setup_texts.h"

namespace quarnel {
namespace {

// These verdicts rest on the text alone, so Windows paths can be judged on any system. Slashes of
// both kinds, letter case and a closing separator make no difference, and a system folder is
// refused on any drive. A share needs a folder below it: \\server\share is refused like a drive
// root, \\server\share\Games is accepted with a note.
TEST(CheckInstallFolder, JudgesTheTextByItsFormFirst) {
  const struct {
    const char* text;
    FolderVerdict verdict;
  } cases[] = {
      {"", FolderVerdict::refused_not_a_folder},
      {"Games\\Quarnel", FolderVerdict::refused_not_a_folder},
      {"C:", FolderVerdict::refused_not_a_folder},
      {"D:", FolderVerdict::refused_not_a_folder},
      {"C:\\", FolderVerdict::refused_not_a_folder},
      {"C:/", FolderVerdict::refused_not_a_folder},
      {"/", FolderVerdict::refused_not_a_folder},
      {"C:\\Windows", FolderVerdict::refused_not_a_folder},
      {"c:/windows/", FolderVerdict::refused_not_a_folder},
      {"D:\\Tools\\System32", FolderVerdict::refused_not_a_folder},
      {"\\\\server\\share", FolderVerdict::refused_not_a_folder},
      {"\\\\server\\share\\", FolderVerdict::refused_not_a_folder},
      {"\\\\?\\C:\\", FolderVerdict::refused_not_a_folder},
      {"\\\\server\\share\\Games", FolderVerdict::noted_network},
      {"//server/share/Games", FolderVerdict::noted_network},
      {"\\\\?\\UNC\\server\\share\\Games", FolderVerdict::noted_network},
      {"C:\\Program Files\\Game", FolderVerdict::noted_administrator},
      {"C:\\PROGRAM FILES (X86)\\Game", FolderVerdict::noted_administrator},
      {"D:\\Games\\Quarnel", FolderVerdict::accepted},
  };
  for (const auto& c : cases) EXPECT_EQ(check_install_folder(c.text), c.verdict) << c.text;
}

TEST(CheckInstallFolder, AnExistingFolderMustBeEmptyOrAnEarlierInstallation) {
  TempFolder root;
  const auto judge = [&](const char* relative) {
    return check_install_folder((root.path() / relative).string());
  };
  std::filesystem::create_directories(root.path() / "empty");
  root.write("earlier/launcher.json", "{}");
  root.write("earlier/Vormi.exe", "x");
  // The launcher's data folder alone marks an earlier installation, even beside foreign files and
  // without launcher.json.
  root.write("data_only/.quarnel_launcher/settings.json", "{}");
  root.write("data_only/notes.txt", "x");
  // Here launcher.json is a folder. Only a regular file counts as the sign of an installation, so
  // this is taken for foreign content.
  std::filesystem::create_directories(root.path() / "config_folder/launcher.json");
  root.write("busy/photo.jpg", "x");
  root.write("a_file", "x");

  EXPECT_EQ(judge("new/deeper"), FolderVerdict::accepted);
  EXPECT_EQ(judge("empty"), FolderVerdict::accepted);
  EXPECT_EQ(judge("earlier"), FolderVerdict::accepted);
  EXPECT_EQ(judge("data_only"), FolderVerdict::accepted);
  EXPECT_EQ(judge("config_folder"), FolderVerdict::refused_other_files);
  EXPECT_EQ(judge("busy"), FolderVerdict::refused_other_files);
  EXPECT_EQ(judge("a_file"), FolderVerdict::refused_not_a_folder);
  // Below a file nothing can be examined, which counts as missing.
  EXPECT_EQ(judge("a_file/game"), FolderVerdict::accepted);

  // The same folder was accepted a moment ago; the verdict follows the disk at each call and is
  // not remembered.
  root.write("empty/added.txt", "x");
  EXPECT_EQ(judge("empty"), FolderVerdict::refused_other_files);
}

TEST(CheckInstallFolder, RefusesEveryControlCharacterInTheName) {
  TempFolder root;
  const std::string base = (root.path() / "gf").string();
  // The text with a plain blank (0x20) must pass first; otherwise the refusals below could have
  // another cause than the control character.
  ASSERT_EQ(check_install_folder(base + " next"), FolderVerdict::accepted);
  for (int byte = 0; byte < 0x20; ++byte) {
    // std::string(1, c) keeps the zero byte as a character, so byte 0 is really tested and does
    // not cut the text short.
    EXPECT_EQ(check_install_folder(base + std::string(1, static_cast<char>(byte)) + "next"),
              FolderVerdict::refused_not_a_folder)
        << byte;
  }
  // 0x7f lies outside the loop's range but is a control character as well.
  EXPECT_EQ(check_install_folder(base + "\x7f"), FolderVerdict::refused_not_a_folder);
  // A line break is refused wherever it stands, here in a longer text whose further lines look
  // like options.
  EXPECT_EQ(check_install_folder(base + "\nnext\nurl = file:///etc/hostname\noutput = " + base),
            FolderVerdict::refused_not_a_folder);
}

// Holds the process's open-file limit at the files already open, so that no folder can be listed
// whatever the permissions (the tests run as root, who may read any folder).
class NoMoreOpenFiles {
 public:
  NoMoreOpenFiles() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    // dup returns the lowest free descriptor. With 0, 1 and 2 open it gives 3, and a limit of 3
    // allows only 0 to 2, which are all taken, so the next open fails. Files already open keep
    // working.
    const int lowest_free = ::dup(0);
    ::close(lowest_free);
    rlimit held = saved_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without privileges.
    held.rlim_cur = static_cast<rlim_t>(lowest_free);
    ::setrlimit(RLIMIT_NOFILE, &held);
  }
  ~NoMoreOpenFiles() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(CheckInstallFolder, AFolderThatCannotBeListedIsNotTakenForEmpty) {
  TempFolder root;
  root.write("busy/photo.jpg", "x");
  std::filesystem::create_directories(root.path() / "empty");
  const std::string busy = (root.path() / "busy").string();
  const std::string empty = (root.path() / "empty").string();
  // Declared after root and after the folders are made, because creating them needs descriptors.
  // It is also destroyed before root, so the limit is restored by the time root's destructor runs.
  const NoMoreOpenFiles limit;
  EXPECT_EQ(check_install_folder(busy), FolderVerdict::refused_other_files);
  // An empty folder that cannot be listed cannot be told from a full one, so it is refused too.
  EXPECT_EQ(check_install_folder(empty), FolderVerdict::refused_other_files);
}

class FolderNoteTest : public ::testing::Test {
 protected:
  FolderNote note(const std::string& text, const SizeResult& size, Lang lang = Lang::en) {
    // Stands in for the system's free-space query: it records the folder and answers with
    // free_bytes as the test has set it.
    return folder_note(text, size, lang, [this](const std::filesystem::path& folder) {
      asked_for.push_back(folder);
      return free_bytes;
    });
  }

  TempFolder root;
  std::optional<std::uint64_t> free_bytes = 5'000'000'000;
  std::vector<std::filesystem::path> asked_for;
};

TEST_F(FolderNoteTest, RefusedAndNotedFoldersShowTheirOwnTextWithoutARoomCheck) {
  const SizeResult done = SizeDone{1000};
  // The second value of a FolderNote tells whether the note blocks the install: true for a refused
  // folder, false for the network and administrator notes.
  EXPECT_EQ(note("", done, Lang::pt),
            (FolderNote{std::string(setup_text(SetupText::NotARealFolder, Lang::pt)), true}));
  EXPECT_EQ(note("\\\\nas\\share\\Games", done),
            (FolderNote{std::string(setup_text(SetupText::NetworkFolder, Lang::en)), false}));
  EXPECT_EQ(note("C:\\Program Files\\Q", done),
            (FolderNote{std::string(setup_text(SetupText::NeedsAdmin, Lang::en)), false}));
  EXPECT_TRUE(asked_for.empty());
}

TEST_F(FolderNoteTest, FollowsTheSizeCheck) {
  const std::string folder = (root.path() / "Q").string();
  EXPECT_EQ(note(folder, SizePending{}),
            (FolderNote{std::string(setup_text(SetupText::CheckingSize, Lang::en)), false}));
  const UpdateError failure = UpdateError::network("cannot start curl: not found");
  EXPECT_EQ(note(folder, failure), (FolderNote{error_text(failure, Lang::en), true}));
  // A finished check without a total has nothing to compare, so there is no note and free space is
  // not asked for.
  EXPECT_EQ(note(folder, SizeDone{}), FolderNote{});
  EXPECT_TRUE(asked_for.empty());
}

TEST_F(FolderNoteTest, ComparesTheRoomNeededWithTheFreeSpaceOfTheNearestExistingFolder) {
  const std::string folder = (root.path() / "not" / "yet" / "there").string();
  // More than the files alone need but less than files plus margin, so the margin is what makes
  // this block.
  free_bytes = 1'200'000'000;
  const std::uint64_t needed = 1'000'000'000 + kInstallMargin;
  EXPECT_EQ(note(folder, SizeDone{1'000'000'000}),
            (FolderNote{error_text(UpdateError::no_space(needed, 1'200'000'000), Lang::en), true}));
  ASSERT_EQ(asked_for.size(), 1u);
  // The search climbs from there over yet and not, none of which exist, up to root.
  EXPECT_EQ(asked_for[0], root.path());

  free_bytes = 2'000'000'000;
  // Sizes are shown in decimal gigabytes with one digit, and Portuguese writes a comma:
  // 2'000'000'000 bytes become 2,0 GB.
  EXPECT_EQ(note(folder, SizeDone{1'000'000'000}, Lang::pt),
            (FolderNote{"Precisa de 1,3 GB. Livre na pasta: 2,0 GB.", false}));
  EXPECT_EQ(note(folder, SizeDone{1'000'000'000}, Lang::en),
            (FolderNote{"Needs 1.3 GB. Free in the folder: 2.0 GB.", false}));

  free_bytes = std::nullopt;  // the system cannot tell: no note, no block
  EXPECT_EQ(note(folder, SizeDone{1'000'000'000}), FolderNote{});
}

}  // namespace
}  // namespace quarnel
