/*
 * Reads and keeps the current value of each named variable before changing it, then puts the kept
 * values back on destruction, so the changes last no longer than the object.
 */
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace quarnel {

// Sets (or, given nothing, removes) environment variables for one test; the children inherit them.
class ScopedVariables {
 public:
  explicit ScopedVariables(const std::map<std::string, std::optional<std::string>>& variables) {
    for (const auto& [name, value] : variables) {
      // getenv gives null for an unset variable but an empty string for an empty one; nullopt
      // keeps the two apart when restoring.
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      set(name, value);
    }
  }
  ScopedVariables(const ScopedVariables&) = delete;
  ScopedVariables& operator=(const ScopedVariables&) = delete;
  ~ScopedVariables() {
    for (const auto& [name, value] : saved_) set(name, value);
  }

 private:
  static void set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace quarnel
