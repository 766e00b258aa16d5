#pragma once
// Sets (or removes) an environment variable for one scope and puts the old value back after it.
#include <stdlib.h>

#include <optional>
#include <string>

namespace nwtest {

struct ScopedEnv {
  std::string name;
  std::optional<std::string> old;
  /// `value` nullptr removes the variable for the scope.
  ScopedEnv(const char* n, const char* value) : name(n) {
    if (const char* v = getenv(n)) old = v;
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~ScopedEnv() {
    if (old)
      setenv(name.c_str(), old->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
};

}  // namespace nwtest
