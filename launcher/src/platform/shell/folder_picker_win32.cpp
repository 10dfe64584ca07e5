/*
 * Shows the Windows file dialog in folder mode and returns the chosen path. COM is set up for the
 * calling thread first, the dialog and its items live in an inner block, and COM is closed last. A
 * failed step or a cancel leaves the result empty.
 */
#include <windows.h>
// windows.h first: the shell headers rely on its types.
#include <shobjidl.h>

#include "platform/shell/folder_picker.h"
#include "platform/win32_support.h"

namespace quarnel::platform {
namespace {

// Releases a COM interface when it goes out of scope.
template <class T>
struct Released {
  // COM calls store a reference here that this object then owns; it stays null when the call
  // fails, and nothing is released.
  T* pointer = nullptr;
  ~Released() {
    if (pointer != nullptr) pointer->Release();
  }
};

}  // namespace

std::optional<std::filesystem::path> pick_folder(const std::filesystem::path& start,
                                                 std::string_view title) {
  const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::optional<std::filesystem::path> picked;
  {
    // The block ends before CoUninitialize, because the interfaces must be released while COM is
    // still initialised.
    Released<IFileOpenDialog> dialog;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IFileOpenDialog,
                                   reinterpret_cast<void**>(&dialog.pointer)))) {
      FILEOPENDIALOGOPTIONS options = 0;
      dialog.pointer->GetOptions(&options);
      // The dialog's default options are kept and two added. The second limits the choice to items
      // with a file system path, which GetDisplayName asks for below.
      dialog.pointer->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
      dialog.pointer->SetTitle(to_wide(title).c_str());
      Released<IShellItem> start_item;
      if (!start.empty() &&
          SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_IShellItem,
                                                reinterpret_cast<void**>(&start_item.pointer)))) {
        dialog.pointer->SetFolder(start_item.pointer);
      }
      Released<IShellItem> result;
      wchar_t* name = nullptr;
      // Show returns a failure code when the user cancels, so the later calls are skipped.
      if (SUCCEEDED(dialog.pointer->Show(nullptr)) &&
          SUCCEEDED(dialog.pointer->GetResult(&result.pointer)) &&
          SUCCEEDED(result.pointer->GetDisplayName(SIGDN_FILESYSPATH, &name))) {
        picked = std::filesystem::path(name);
        // The name was allocated for the caller, who frees it once the path has copied it.
        CoTaskMemFree(name);
      }
    }
  }
  // S_FALSE, for a thread already initialised, is a success too and needs its own matching call; a
  // failure such as a different threading mode must not be matched.
  if (SUCCEEDED(initialised)) CoUninitialize();
  return picked;
}

}  // namespace quarnel::platform
