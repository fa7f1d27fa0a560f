#include "writer_records.h"

#include <bit>
#include <cstring>

#include "cellstore/cell_record.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvador::cellstore::detail {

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

inline std::int16_t value_of_index(std::uint32_t index) {
  return static_cast<std::int16_t>(static_cast<std::int32_t>(index) - 32768);
}

#if defined(__SSE2__)

// The eight bytes at bytes, as the low half of a register holds them.
inline std::int64_t load_eight(const char* bytes) {
  std::int64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The table entries four records would be.
struct FourIndexes {
  std::uint32_t index[4];
};

// Four records, two in each register, a record in each half. A byte less
// '0', saturated, is the value of a digit and 0 for a blank, a minus or the
// carriage return; widened to 16 bits, one multiply-add weighs the five
// places a 16-bit value can have, and three additions sum each record.
// A record with a minus is negated, and the values are narrowed to 16
// bits (a value beyond them saturates, and the record of the value it
// becomes is not the record read). Stores the values and gives the table
// entry of each.
inline FourIndexes read_four(__m128i first, __m128i second, std::int16_t* values) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i digit_zero = _mm_set1_epi8('0');
  const __m128i minus = _mm_set1_epi8('-');
  const __m128i weights = _mm_setr_epi16(0, 0, 10000, 1000, 100, 10, 1, 0);
  const __m128i first_digits = _mm_subs_epu8(first, digit_zero);
  const __m128i second_digits = _mm_subs_epu8(second, digit_zero);
  const __m128i a = _mm_madd_epi16(_mm_unpacklo_epi8(first_digits, zero), weights);
  const __m128i b = _mm_madd_epi16(_mm_unpackhi_epi8(first_digits, zero), weights);
  const __m128i c = _mm_madd_epi16(_mm_unpacklo_epi8(second_digits, zero), weights);
  const __m128i d = _mm_madd_epi16(_mm_unpackhi_epi8(second_digits, zero), weights);
  const __m128i ab = _mm_add_epi32(_mm_unpacklo_epi32(a, b), _mm_unpackhi_epi32(a, b));
  const __m128i cd = _mm_add_epi32(_mm_unpacklo_epi32(c, d), _mm_unpackhi_epi32(c, d));
  const __m128i magnitudes = _mm_add_epi32(_mm_unpacklo_epi64(ab, cd), _mm_unpackhi_epi64(ab, cd));
  const __m128i minus_counts = _mm_packs_epi32(_mm_sad_epu8(_mm_cmpeq_epi8(first, minus), zero),
                                               _mm_sad_epu8(_mm_cmpeq_epi8(second, minus), zero));
  const __m128i negative = _mm_cmpgt_epi32(minus_counts, zero);
  const __m128i signed_values = _mm_sub_epi32(_mm_xor_si128(magnitudes, negative), negative);
  const __m128i packed = _mm_packs_epi32(signed_values, zero);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(values), packed);
  const __m128i indexes = _mm_xor_si128(packed, _mm_set1_epi16(static_cast<std::int16_t>(0x8000)));
  return {{static_cast<std::uint32_t>(_mm_extract_epi16(indexes, 0)),
           static_cast<std::uint32_t>(_mm_extract_epi16(indexes, 1)),
           static_cast<std::uint32_t>(_mm_extract_epi16(indexes, 2)),
           static_cast<std::uint32_t>(_mm_extract_epi16(indexes, 3))}};
}

// quads groups of four records, as read_four reads them, each checked
// against the table's record of its value.
inline bool read_writer_quads(const CellRecord* table, const char* records, std::size_t stride, std::size_t quads,
                              std::int16_t* values) {
  __m128i differences = _mm_setzero_si128();
  for (std::size_t quad = 0; quad < quads; ++quad) {
    const char* const record = records + 4 * quad * stride;
    const __m128i first = _mm_set_epi64x(load_eight(record + stride), load_eight(record));
    const __m128i second = _mm_set_epi64x(load_eight(record + 3 * stride), load_eight(record + 2 * stride));
    const FourIndexes found = read_four(first, second, values + 4 * quad);
    const __m128i first_expected =
        _mm_set_epi64x(load_eight(table[found.index[1]].data()), load_eight(table[found.index[0]].data()));
    const __m128i second_expected =
        _mm_set_epi64x(load_eight(table[found.index[3]].data()), load_eight(table[found.index[2]].data()));
    differences = _mm_or_si128(differences, _mm_or_si128(_mm_xor_si128(first, first_expected),
                                                         _mm_xor_si128(second, second_expected)));
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi8(differences, _mm_setzero_si128())) == 0xFFFF;
}

#endif

// count records stride bytes apart, one after the other.
bool read_records_portable(const char* records, std::size_t stride, std::size_t count, std::int16_t* values) {
  const CellRecord* table = cell_record_table();
  std::uint64_t differences = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t word = load_low_first(records + i * stride);
    const std::uint32_t index = table_index(word);
    differences |= word ^ load_low_first(table[index].data());
    values[i] = value_of_index(index);
  }
  return differences == 0;
}

}  // namespace

std::size_t read_writer_columns_portable(const RecordBand& band, std::size_t columns) {
  for (std::size_t column = 0; column < columns; ++column) {
    if (!read_records_portable(band.records + column * cell_record_length, band.row_bytes, band.rows,
                               band.values + column * band.column_stride))
      return column;
  }
  return columns;
}

std::size_t read_writer_columns(const RecordBand& band, std::size_t columns) {
#if defined(__SSE2__)
  const CellRecord* table = cell_record_table();
  const std::size_t grouped = band.rows - band.rows % 4;
  for (std::size_t column = 0; column < columns; ++column) {
    const char* const records = band.records + column * cell_record_length;
    std::int16_t* const values = band.values + column * band.column_stride;
    const bool quads_read = read_writer_quads(table, records, band.row_bytes, grouped / 4, values);
    const bool rest_read = grouped == band.rows || read_records_portable(records + grouped * band.row_bytes, band.row_bytes,
                                                                         band.rows - grouped, values + grouped);
    if (!quads_read || !rest_read) return column;
  }
  return columns;
#else
  return read_writer_columns_portable(band, columns);
#endif
}

bool read_writer_record(const char* record, std::int16_t& value) { return read_records_portable(record, 0, 1, &value); }

}  // namespace kelvador::cellstore::detail
