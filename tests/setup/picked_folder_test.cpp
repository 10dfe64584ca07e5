/*
 * Checks which folder text follows a pick: an empty or missing folder or an earlier installation
 * is kept, while for a folder with other contents a QuarnelOfVormi folder inside it is proposed.
 */
#include "setup/picked_folder.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace quarnel {
namespace {

TEST(FolderAfterPick, TheGameGetsItsOwnFolderInsideAFolderThatHoldsOtherThings) {
  TempFolder root;
  std::filesystem::create_directories(root.path() / "empty");
  root.write("earlier/launcher.json", "{}");
  root.write("earlier/Vormi.exe", "x");
  root.write("documents/letter.txt", "x");
  // A folder called launcher.json is no sign of an installation, so odd is treated like documents.
  std::filesystem::create_directories(root.path() / "odd/launcher.json");

  EXPECT_EQ(folder_text_after_pick(root.path() / "empty"), (root.path() / "empty").string());
  EXPECT_EQ(folder_text_after_pick(root.path() / "earlier"), (root.path() / "earlier").string());
  EXPECT_EQ(folder_text_after_pick(root.path() / "missing"), (root.path() / "missing").string());
  EXPECT_EQ(folder_text_after_pick(root.path() / "documents"),
            (root.path() / "documents" / "QuarnelOfVormi").string());
  EXPECT_EQ(folder_text_after_pick(root.path() / "odd"),
            (root.path() / "odd" / "QuarnelOfVormi").string());
}

}  // namespace
}  // namespace quarnel
