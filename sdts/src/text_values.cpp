/*
 * Converts subfield bytes to text and numbers, leniently or strictly. decimal_real takes whatever
 * number the text starts with and gives 0.0 when there is none, while whole_number and real_number
 * trim blanks and return nothing unless the whole rest is a number.
 */
#include "text_values.h"

#include <cstdlib>

namespace kelvador::sdts::detail {

namespace {

// Longer texts are shown cut, in messages.
constexpr std::size_t longest_shown_text = 40;
// Eighteen nines stay below the 64-bit maximum of about 9.22e18, so the sum built in whole_number
// cannot overflow.
constexpr std::size_t most_digits = 18;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Shifts a to z only, so the result does not depend on the locale.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string text_copy(std::string_view value, std::size_t max_length) {
  const std::size_t zero = value.find('\0');
  if (zero != std::string_view::npos) value = value.substr(0, zero);
  return std::string(value.substr(0, max_length));
}

double decimal_real(const std::string& value) { return std::strtod(value.c_str(), nullptr); }

std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

bool same_letters(std::string_view text, std::string_view other) {
  if (text.size() != other.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (upper(text[i]) != upper(other[i])) return false;
  return true;
}

std::optional<std::int64_t> whole_number(std::string_view text) {
  text = without_blanks(text);
  const bool negative = !text.empty() && text.front() == '-';
  // Takes off one sign at most: "+-5" leaves "-5", which then fails the digit test.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty() || text.size() > most_digits) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::optional<double> real_number(std::string_view text) {
  // strtod needs a terminating zero, which a string_view does not promise.
  const std::string number(without_blanks(text));
  if (number.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // "1.5x" leaves end before the x and is refused. strtod also takes "inf" and "nan", so the value
  // may not be finite.
  if (end != number.c_str() + number.size()) return std::nullopt;
  return value;
}

std::string shown_text(std::string_view text) {
  std::string shown;
  for (char c : text.substr(0, longest_shown_text)) shown += c >= ' ' && c <= '~' ? c : '?';
  if (text.size() > longest_shown_text) shown += "...";
  return shown;
}

}  // namespace kelvador::sdts::detail
