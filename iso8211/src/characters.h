// characters.h: the separators of ISO 8211 and the character tests that
// every parser of the library shares. Private to iso8211/.
#ifndef KELVADOR_ISO8211_CHARACTERS_H
#define KELVADOR_ISO8211_CHARACTERS_H

#include <cstdint>
#include <string_view>

namespace kelvador::iso8211::detail {

// Ends every field and the directory.
inline constexpr char field_terminator = '\x1e';
// Separates the units of a field.
inline constexpr char unit_terminator = '\x1f';
// Stands in a split text for an item that was empty.
inline constexpr char empty_mark = '\xff';
// Both terminators, to split a field into its units.
inline constexpr std::string_view terminators{"\x1e\x1f", 2};

// Whether text holds c.
inline bool holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// A text the reading keeps as it stands: it takes a field terminator or a
// byte 0 for the end of a text.
inline bool is_whole_text(std::string_view text) { return !holds(text, field_terminator) && !holds(text, '\0'); }

// A unit the reading splits out as it stands: a whole text without a unit
// terminator.
inline bool is_whole_unit(std::string_view text) { return is_whole_text(text) && !holds(text, unit_terminator); }

// A character a leader holds as it stands.
inline bool is_leader_char(char c) { return c != field_terminator && c != '\0'; }

// size characters a leader holds as they stand.
inline bool is_leader_text(std::string_view text, std::size_t size) {
  return text.size() == size && is_whole_text(text);
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

inline bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// White space as the "C" locale has it.
inline bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The bytes that bits take, the last one filled up.
inline std::int64_t byte_count(std::int64_t bits) { return (bits + 7) / 8; }

// The value of a run of decimal digits, as a binary value that carries its
// own length spells its bit count.
inline std::int64_t bit_count_value(std::string_view digits) {
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace kelvador::iso8211::detail

#endif
