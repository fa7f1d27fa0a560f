/*
 * Cuts text at its first zero byte and then to a length limit, and reads reals, giving 0.0 where
 * no number starts the text.
 */
#include "text_values.h"

#include <cstdlib>

std::string text_copy(std::string_view value, std::size_t max_length) {
  const std::size_t zero = value.find('\0');
  if (zero != std::string_view::npos) value = value.substr(0, zero);
  return std::string(value.substr(0, max_length));
}

double decimal_real(const std::string& value) { return std::strtod(value.c_str(), nullptr); }
