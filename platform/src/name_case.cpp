/*
 * Changes and compares case one byte at a time, for ASCII letters only and whatever the locale, so
 * the bytes of UTF-8 letters beyond ASCII pass unchanged.
 */
#include "name_case.h"

namespace kelvador::platform::detail {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string lower_case(std::string_view name) {
  std::string changed(name);
  for (char& c : changed) c = lower(c);
  return changed;
}

std::string upper_case(std::string_view name) {
  std::string changed(name);
  for (char& c : changed) c = upper(c);
  return changed;
}

bool ends_with_any_case(std::string_view name, std::string_view ending) {
  // Without this check the subtraction below would wrap around and substr would throw.
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (lower(tail[i]) != lower(ending[i])) return false;
  return true;
}

}  // namespace kelvador::platform::detail
