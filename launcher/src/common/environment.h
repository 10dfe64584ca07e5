#pragma once

#include <map>
#include <optional>
#include <string>

namespace quarnel {

// A snapshot of the process environment, passed explicitly so tests can supply their own.
class Environment {
 public:
  Environment() = default;
  explicit Environment(std::map<std::string, std::string> variables)
      : variables_(std::move(variables)) {}

  bool is_set(const std::string& name) const { return variables_.count(name) != 0; }
  // The raw value, whatever its bytes.
  std::optional<std::string> raw(const std::string& name) const;
  // The value when it is set, valid UTF-8 and not empty after trimming; the untrimmed text.
  std::optional<std::string> usable_text(const std::string& name) const;

  void set(const std::string& name, std::string value) { variables_[name] = std::move(value); }
  void unset(const std::string& name) { variables_.erase(name); }
  const std::map<std::string, std::string>& variables() const { return variables_; }

 private:
  std::map<std::string, std::string> variables_;
};

}  // namespace quarnel
