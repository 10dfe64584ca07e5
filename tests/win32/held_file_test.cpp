/*
 * Checks how moving, deleting and opening for deletion report a file that another handle keeps
 * open. A real handle without delete sharing causes the sharing violation, so no part of the
 * system is faked. The first test tells "held" apart from errors that waiting would not cure; the
 * second lets the handle go in the middle of a move and expects the move to finish.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/files/file_holders.h"
#include "platform/files/file_moves.h"
#include "platform/files/file_tries.h"
#include "temp_folder.h"

namespace quarnel::platform {
namespace {

// Opens a file as a virus scanner or a running game does: reading and writing shared, deletion
// not.
class Holding {
 public:
  explicit Holding(const std::filesystem::path& path)
      : handle_(CreateFileW(path.wstring().c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Holding() { let_go(); }
  bool holds() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Resetting the handle makes a second call harmless: after an early let_go() the destructor
  // finds nothing left to close.
  void let_go() {
    if (holds()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

TEST(FileTries, AFileOpenWithoutDeleteSharingIsHeldAndAnythingElseIsNot) {
  TempFolder root;
  const auto file = root.write("data.pack", "x");
  const auto elsewhere = root.path() / "moved.pack";
  {
    Holding held(file);
    ASSERT_TRUE(held.holds());
    for (const FileTry& answer :
         {try_move(file, elsewhere), try_delete(file), try_open_for_delete(file)}) {
      EXPECT_TRUE(answer.held);
      EXPECT_EQ(answer.error.value(), ERROR_SHARING_VIOLATION) << answer.error.message();
    }
    // Where the system can tell, this very process is named as the holder.
    for (const FileHolder& holder : file_holders(file)) {
      EXPECT_EQ(holder.process_id, GetCurrentProcessId());
    }
  }
  // A missing file gives an error without the held mark, so a caller can tell it from a file worth
  // waiting for.
  const FileTry missing = try_open_for_delete(root.path() / "missing.pack");
  EXPECT_FALSE(missing.held);
  EXPECT_TRUE(missing.error);

  // A read-only file is refused for good, not held.
  const auto fixed = root.write("fixed.pack", "x");
  ASSERT_TRUE(SetFileAttributesW(fixed.wstring().c_str(), FILE_ATTRIBUTE_READONLY));
  const FileTry read_only = try_delete(fixed);
  EXPECT_TRUE(read_only.error);
  EXPECT_FALSE(read_only.held);
  SetFileAttributesW(fixed.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);

  // The holder ended with the block above, so the same three calls now succeed. Their order
  // matters: opening leaves the file in place, the move takes it elsewhere, and the delete must
  // name the new place.
  EXPECT_FALSE(try_open_for_delete(file).error);
  EXPECT_FALSE(try_move(file, elsewhere).error);
  EXPECT_FALSE(try_delete(elsewhere).error);
}

TEST(FileMoves, AMoveWaitsForAFileThatIsLetGoWithinTheWait) {
  TempFolder root;
  const auto file = root.write("data.pack", "new");
  const auto target = root.write("target.pack", "old");
  Holding held(target);
  ASSERT_TRUE(held.holds());
  std::uint32_t waits = 0;
  // The callback runs while the move is waiting. Its fifth call closes the handle, and the count
  // staying at 5 shows that the next attempt went through.
  const std::error_code moved = move_path(file, target, {}, [&](std::uint32_t) {
    if (++waits == 5) held.let_go();
  });
  EXPECT_FALSE(moved) << moved.message();
  EXPECT_EQ(waits, 5u);
  EXPECT_EQ(root.read("target.pack"), "new");
}

}  // namespace
}  // namespace quarnel::platform
