/*
 * Makes a shortcut with the launcher's code and reads it back through the shell's own COM object,
 * so the file is judged by what Windows understands of it. The fixture sets up COM around each
 * test, and load_link() needs that; it releases its interfaces before the fixture shuts COM down.
 */
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: the shell headers rely on its types.
#include <shlobj.h>
#include <shobjidl.h>

#include "temp_folder.h"
#include "windows_integration/shortcuts.h"

namespace quarnel {
namespace {

struct LoadedLink {
  std::wstring target;
  // Fields whose getter fails keep their defaults. The index starts at -1 so that the 0 expected
  // by the test can only come from the shell.
  std::wstring working_folder;
  std::wstring icon;
  int icon_index = -1;
};

// Reads the file back through the system's own shell-link object.
std::optional<LoadedLink> load_link(const std::filesystem::path& file) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return std::nullopt;
  }
  IPersistFile* persist = nullptr;
  std::optional<LoadedLink> loaded;
  // The same object is seen through two interfaces: IPersistFile loads the file, IShellLinkW then
  // gives the values. If loading fails, the result stays nullopt.
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    if (SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
      wchar_t buffer[MAX_PATH * 2] = {};
      LoadedLink result;
      // SLGP_RAWPATH asks for the path as it is stored in the link.
      if (SUCCEEDED(link->GetPath(buffer, MAX_PATH * 2, nullptr, SLGP_RAWPATH))) {
        result.target = buffer;
      }
      if (SUCCEEDED(link->GetWorkingDirectory(buffer, MAX_PATH * 2))) {
        result.working_folder = buffer;
      }
      if (SUCCEEDED(link->GetIconLocation(buffer, MAX_PATH * 2, &result.icon_index))) {
        result.icon = buffer;
      }
      loaded = result;
    }
    persist->Release();
  }
  link->Release();
  return loaded;
}

class ShortcutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An S_FALSE result, given when COM was already set up on this thread, passes too and also
    // needs its CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(ShortcutTest, TheShellReadsBackTargetWorkingFolderAndIcon) {
  TempFolder root;
  // Spaces and a letter outside ASCII check that the paths reach the link as proper wide text.
  const auto install = root.path() / L"Jogos de V\u00f3rmi";
  const auto program = install / "QuarnelLauncher.exe";
  std::filesystem::create_directories(install);
  root.write(program.lexically_relative(root.path()), "MZ");

  const auto shortcut = make_shortcut(root.path() / "Desktop", program, install);
  ASSERT_TRUE(shortcut);
  const auto loaded = load_link(*shortcut);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->target, program.wstring());
  EXPECT_EQ(loaded->working_folder, install.wstring());
  EXPECT_EQ(loaded->icon, program.wstring());
  EXPECT_EQ(loaded->icon_index, 0);
}

}  // namespace
}  // namespace quarnel
