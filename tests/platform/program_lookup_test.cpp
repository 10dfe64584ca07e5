/*
 * Checks that programs are found by name through the absolute folders of PATH and nowhere else,
 * not even beside the running program.
 */
#include "platform/process/program_lookup.h"

#include <gtest/gtest.h>

#include "platform/process/program_path.h"
#include "temp_folder.h"

namespace quarnel::platform {
namespace {

TEST(ProgramLookup, OnlyTheAbsoluteFoldersOfPath) {
  const std::vector<std::filesystem::path> expected = {"/usr/local/bin", "/usr/bin", "/opt/b"};
  // Empty entries and ".", "bin", "./x" and "../y" all depend on the working folder, so they are
  // dropped. The three absolute ones keep their order, which decides the program that wins.
  EXPECT_EQ(program_search_folders("/usr/local/bin::/usr/bin:.:bin:./x:../y:/opt/b:"), expected);
  EXPECT_EQ(program_search_folders(""), std::vector<std::filesystem::path>{});
}

TEST(ProgramLookup, FindsARunnableFileOnPath) {
  const auto found = find_program("sh");
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(found->is_absolute());
  EXPECT_EQ(found->filename(), "sh");
  EXPECT_FALSE(find_program("quarnel-no-such-program").has_value());
}

TEST(ProgramLookup, NeverLooksBesideTheRunningProgram) {
  // This test program lies in its own folder, which is not on PATH.
  const auto program = program_path();
  ASSERT_TRUE(program.has_value());
  EXPECT_EQ(find_program(program->filename().string()), std::nullopt);
}

}  // namespace
}  // namespace quarnel::platform
