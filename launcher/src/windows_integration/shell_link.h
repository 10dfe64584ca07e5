#pragma once

#include <string>

namespace quarnel {

// The fields of a shortcut that the launcher chooses; texts in UTF-8.
struct ShellLinkFields {
  std::string target;          // the program the shortcut starts
  std::string working_folder;  // the folder it starts in
  std::string icon_location;   // the file whose first icon the shortcut shows
};

// The bytes of a Windows shell link file (the published MS-SHLLINK format) for the fields: a
// header, link information with the target as a local path, the working folder and icon
// location as Unicode strings, and no extra data.
std::string shell_link_bytes(const ShellLinkFields& fields);

}  // namespace quarnel
