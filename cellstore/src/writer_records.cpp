#include "writer_records.h"

#include <bit>
#include <cstring>

#include "cellstore/cell_record.h"

namespace {

// The eight bytes at bytes as one number, the first byte lowest.
inline std::uint64_t load_low_first(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Bit 0 of each of the seven characters of a record.
constexpr std::uint64_t low_bit_of_characters = 0x0001010101010101u;
// Four two-digit numbers, the first lowest, to a number of eight digits:
// only the low 16 bits of the result count, and the first pair, which is
// the blank before six places, is left out.
constexpr std::uint64_t pair_weights = 1u + (std::uint64_t{100} << 16) + (std::uint64_t{10000} << 32);

// The entry of the record table that record word would be, if it is one of
// them: blanks, an optional minus, then digits. Among these characters
// only the digits have bit 4 set, and only the minus has bit 0 set with
// bit 4 clear.
inline std::uint32_t table_index(std::uint64_t word) {
  const std::uint64_t shifted = word >> 4;
  // The digits' values, a byte each, behind one empty byte: eight places.
  const std::uint64_t digits = (word & ((shifted & low_bit_of_characters) * 0x0F)) << 8;
  const std::uint64_t pairs = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFu;
  const auto magnitude = static_cast<std::uint32_t>((pairs * pair_weights) >> 48);
  const std::uint32_t negative = (word & ~shifted & low_bit_of_characters) != 0 ? 1u : 0u;
  const std::uint32_t value = (magnitude ^ (0u - negative)) + negative;
  return (value + 32768u) & 0xFFFFu;
}

}  // namespace

bool read_writer_records(const char* records, std::size_t stride, std::size_t count, std::int16_t* values) {
  const CellRecord* table = cell_record_table();
  std::uint64_t differences = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t word = load_low_first(records + i * stride);
    const std::uint32_t index = table_index(word);
    differences |= word ^ load_low_first(table[index].data());
    values[i] = static_cast<std::int16_t>(static_cast<std::int32_t>(index) - 32768);
  }
  return differences == 0;
}

bool read_writer_record(const char* record, std::int16_t& value) { return read_writer_records(record, 0, 1, &value); }
