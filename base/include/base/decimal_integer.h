// decimal_integer.h: decimal integer texts as every layer reads them, in the
// leaders and descriptions of ISO 8211 files, in subfield values and in the
// records of the cell store, and as the store and the DEM write them.
#ifndef KELVADOR_BASE_DECIMAL_INTEGER_H
#define KELVADOR_BASE_DECIMAL_INTEGER_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace kelvador::base {

// Blanks and tabs skipped, an optional sign, then digits up to the first
// other character; accumulated in 32 bits, wrapping. No digits give 0.
std::int32_t decimal_int32(std::string_view value);

// decimal_int32, of which only the low 16 bits are kept, as a signed value.
std::int16_t decimal_int16(std::string_view value);

// As decimal_int32, but every white space character of the "C" locale is
// skipped ahead of the sign, not blanks and tabs alone.
std::int32_t scanned_int32(std::string_view value);

// True when scanned_int32 finds a number: after the white space and the
// optional sign comes a digit.
bool starts_with_integer(std::string_view value);

// Writes value into the width places at field, right-justified and filled
// with blanks on the left ("%*d"), without printf: stores and DEMs hold
// millions of them. value must fit the width.
void write_right_justified(std::int32_t value, char* field, std::size_t width);

namespace detail {

inline constexpr std::uint32_t powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

template <typename Text, char... Tail, std::size_t... Place>
constexpr Text right_justified_text_of(std::int32_t value, std::index_sequence<Place...> /*places*/) {
  constexpr std::size_t width = sizeof...(Place);
  const std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const std::size_t digits = std::size_t{1} + (magnitude >= 10) + (magnitude >= 100) + (magnitude >= 1000) +
                             (magnitude >= 10000) + (magnitude >= 100000) + (magnitude >= 1000000);
  const std::size_t first_digit = width - digits;
  const std::size_t sign_place = value < 0 ? first_digit - 1 : width;
  return Text{{(Place >= first_digit ? static_cast<char>('0' + magnitude / powers_of_ten[width - 1 - Place] % 10)
                : Place == sign_place ? '-'
                                      : ' ')...,
               Tail...}};
}

}  // namespace detail

// write_right_justified at compile time, for tables of every 16-bit value
// that the compiler makes: the width places of value, then the characters
// Tail, as a Text (an aggregate of one character array). One character per
// place, without loops or calls, as a compiler allows only so many steps
// for a table. value must fit the width, of at most seven places.
template <typename Text, std::size_t Width, char... Tail>
constexpr Text right_justified_text(std::int32_t value) {
  static_assert(Width >= 1 && Width <= 7, "seven places at most");
  return detail::right_justified_text_of<Text, Tail...>(value, std::make_index_sequence<Width>{});
}

}  // namespace kelvador::base

#endif
