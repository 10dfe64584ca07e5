#pragma once

#include <stdlib.h>

#include "temp_folder.h"

namespace quarnel {

// Points the file-backed registry at a fresh folder while the value lives.
class RegistrySandbox {
 public:
  RegistrySandbox() { ::setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1); }
  ~RegistrySandbox() { ::unsetenv("XDG_CONFIG_HOME"); }
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;

  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
};

}  // namespace quarnel
