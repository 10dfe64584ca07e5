/*
 * Tests the text store of piece hashes, which maps the digest of a whole file to its piece size
 * and the hashes of its pieces. One test writes it from a file list and reads it back, the other
 * feeds the parser bad lines.
 */
#include "install/piece_hashes.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace quarnel {
namespace {

const std::string kA(64, 'a');
const std::string kB(64, 'b');
const std::string kC(64, 'c');

TEST(PieceHashes, WrittenForTheSplitFilesOfAListAndReadBack) {
  TempFolder folder;
  const DataFolder data(folder.path());
  std::filesystem::create_directories(data.path());
  // big.pak has 12 bytes in pieces of 8, so two hashes: one for 8 bytes, one for the last 4.
  // small.cfg has no piece size and gets no line.
  const std::vector<FileEntry> files = {
      {"big.pak", kA, 8, {kB, kC}, 12},
      {"small.cfg", kB, std::nullopt, {}, 3},
  };
  write_piece_hashes(data, files);
  EXPECT_EQ(read_piece_hashes(data), (PieceHashStore{{kA, PieceHashes{8, {kB, kC}}}}));
  EXPECT_EQ(folder.read(".quarnel_launcher/piecehashes.txt"), kA + "\t8\t" + kB + "," + kC + "\n");
}

TEST(PieceHashes, LinesOfAnyOtherShapeAreSkipped) {
  const std::string good = kC + "\t4\t" + kA + "\n";
  const std::string lines[] = {
      kA + "\t4\n",                          // two fields
      kA + "\t0\t" + kB + "\n",              // no piece size
      kA + "\t4\t" + kB + ",xyz\n",          // a piece hash that is none
      "ABC\t4\t" + kB + "\n",                // a content hash that is none
      kB + "\t4\t" + kA + "\t" + kA + "\n",  // four fields
  };
  for (const std::string& line : lines) {
    // The good line follows the bad one, so the parser has to skip and go on; stopping there would
    // give an empty store.
    EXPECT_EQ(parse_piece_hashes(line + good), (PieceHashStore{{kC, PieceHashes{4, {kA}}}}))
        << line;
  }
}

}  // namespace
}  // namespace quarnel
