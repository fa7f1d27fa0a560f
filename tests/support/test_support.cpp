/*
 * Tells tests where data and programs lie and how they were built, from environment variables and
 * build-time macros.
 */
#include "support/test_support.h"

#include <cstdlib>

namespace test_support {

std::filesystem::path data_dir() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("KELVADOR_DATA_DIR"); env != nullptr && *env != '\0') return env;
  return KELVADOR_DATA_DIR;
}

bool under_ci() {
  const char* env = std::getenv("CI");
  return env != nullptr && std::string(env) == "true";
}

std::filesystem::path binary_dir() { return KELVADOR_BINARY_DIR; }

bool sanitized_build() {
#ifdef KELVADOR_SANITIZED
  return true;
#else
  return false;
#endif
}

}  // namespace test_support
