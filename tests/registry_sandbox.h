#pragma once

#include <stdlib.h>

#include "common/environment.h"
#include "temp_folder.h"

namespace quarnel {

// A fresh folder for the file-backed registry. Code under test reaches it through the
// environment it is given.
class RegistrySandbox {
 public:
  // `base` with XDG_CONFIG_HOME pointing at the sandbox.
  Environment environment(Environment base = {}) const {
    base.set("XDG_CONFIG_HOME", folder_.path().string());
    return base;
  }

  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
};

// Points the programs this process starts, which inherit its environment, at a sandbox while the
// value lives. Only for tests that run the built programs.
class ChildRegistrySandbox {
 public:
  ChildRegistrySandbox() { ::setenv("XDG_CONFIG_HOME", sandbox_.folder().path().c_str(), 1); }
  ~ChildRegistrySandbox() { ::unsetenv("XDG_CONFIG_HOME"); }
  ChildRegistrySandbox(const ChildRegistrySandbox&) = delete;
  ChildRegistrySandbox& operator=(const ChildRegistrySandbox&) = delete;

 private:
  RegistrySandbox sandbox_;
};

}  // namespace quarnel
