/*
 * Checks the bytes of a Windows shortcut, built from a target, a working folder and an icon path.
 * One test compares fixed places in the header and the end of the data; the other writes a file
 * and searches the report that the lnkinfo command prints about it.
 */
#include "windows_integration/shell_link.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "temp_folder.h"

namespace quarnel {
namespace {

// What lnkinfo, an independent reader of the format, makes of the file.
std::string lnkinfo_report(const std::filesystem::path& file) {
  // The quotes keep a path with spaces together as one argument. Error output joins the report, so
  // it shows up in failure messages.
  const std::string command = "lnkinfo '" + file.string() + "' 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string report;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) report.append(buffer, n);
  ::pclose(pipe);
  return report;
}

TEST(ShellLink, HeaderHasTheFormatsSizeClassAndFlags) {
  const std::string bytes =
      shell_link_bytes({"C:\\G\\QuarnelLauncher.exe", "C:\\G", "C:\\G\\Q.exe"});
  ASSERT_GE(bytes.size(), 0x4Cu);
  // The length is given because the text contains zero bytes; without it the string would end at
  // the first one.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x4C\0\0\0", 4));
  EXPECT_EQ(bytes.substr(4, 16), std::string("\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46", 16));
  // The flags are stored low byte first: 0xD2 is 0x02 + 0x10 + 0x40 + 0x80.
  EXPECT_EQ(bytes.substr(20, 4), std::string("\xD2\0\0\0", 4));  // link info, folder, icon, Unicode
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0'));  // terminal block
}

TEST(ShellLink, AnIndependentReaderFindsTargetFolderAndIcon) {
  TempFolder folder;
  // The two escaped bytes are one accented letter in UTF-8, which must survive both writing and
  // reading back.
  const std::string target = "C:\\Jogos\\Quarnel de V\xC3\xB3rmi\\QuarnelLauncher.exe";
  const auto file =
      folder.write("Quarnel of Vormi.lnk",
                   shell_link_bytes({target, "C:\\Jogos\\Quarnel de V\xC3\xB3rmi", target}));
  const std::string report = lnkinfo_report(file);
  EXPECT_NE(report.find("Local path\t\t\t: " + target), std::string::npos) << report;
  EXPECT_NE(report.find("Working directory\t\t: C:\\Jogos\\Quarnel de V\xC3\xB3rmi\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Icon location\t\t\t: " + target), std::string::npos) << report;
  EXPECT_EQ(report.find("Error"), std::string::npos) << report;
}

}  // namespace
}  // namespace quarnel
