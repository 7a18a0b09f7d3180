#pragma once
// Environment variables set for one scope; the old values come back at its end.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace revevora::test {

// setenv and unsetenv; Windows has _putenv_s, where an empty value unsets.
inline void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
  ::_putenv_s(name, value ? value : "");
#else
  if (value) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      SetVariable(name.c_str(), value ? value->c_str() : nullptr);
    }
  }

  // `value` null unsets the variable.
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    SetVariable(name, value);
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace revevora::test
