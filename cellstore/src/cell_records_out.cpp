#include "cell_records_out.h"

#include <algorithm>
#include <cstring>

#include "cellstore/cell_record.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvador::cellstore::detail {

namespace {

// Copies the table's record of entry (a value + 32768) as 16 bytes.
inline void copy_record(char* out, const char* table, std::uint32_t entry) {
  std::memcpy(out, table + static_cast<std::size_t>(entry) * cell_record_length,
              cell_record_length + cell_record_overhang);
}

#if defined(__SSE2__)

// Cells counted in 16-bit lanes before the lanes are summed: a lane counts
// at most one cell of a group of eight.
constexpr std::size_t groups_per_count = 65535;

// The eight lanes of counts, summed.
inline std::size_t sum_of_lanes(__m128i counts) {
  std::uint16_t lanes[8];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), counts);
  std::size_t sum = 0;
  for (const std::uint16_t lane : lanes) sum += lane;
  return sum;
}

// groups of eight cells: each load of sixteen bytes has its bytes swapped
// in pairs (the host is little-endian: SSE2 is x86's), which gives the
// eight values; a value with its sign bit flipped is its table entry.
// Gives back how many of the cells are above low_mark.
std::size_t write_groups(const unsigned char* bytes, std::size_t groups, __m128i low_mark, char* out) {
  const char* const table = cell_record_bytes();
  const __m128i sign = _mm_set1_epi16(static_cast<std::int16_t>(0x8000));
  __m128i above = _mm_setzero_si128();
  for (std::size_t group = 0; group < groups; ++group) {
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * group));
    const __m128i values = _mm_or_si128(_mm_slli_epi16(raw, 8), _mm_srli_epi16(raw, 8));
    above = _mm_sub_epi16(above, _mm_cmpgt_epi16(values, low_mark));
    std::uint16_t entries[8];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(entries), _mm_xor_si128(values, sign));
    char* const records = out + 8 * cell_record_length * group;
    for (std::size_t cell = 0; cell < 8; ++cell) copy_record(records + cell * cell_record_length, table, entries[cell]);
  }
  return sum_of_lanes(above);
}

#endif

}  // namespace

std::size_t write_big_endian_records_portable(const unsigned char* bytes, std::size_t count, std::int16_t low_mark,
                                              char* out) {
  const char* const table = cell_record_bytes();
  std::size_t low = 0;
  for (std::size_t cell = 0; cell < count; ++cell) {
    const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * cell] << 8 | bytes[2 * cell + 1]));
    copy_record(out + cell * cell_record_length, table, static_cast<std::uint32_t>(value + 32768));
    low += value <= low_mark ? 1u : 0u;
  }
  return low;
}

std::size_t write_big_endian_records(const unsigned char* bytes, std::size_t count, std::int16_t low_mark, char* out) {
#if defined(__SSE2__)
  const __m128i mark = _mm_set1_epi16(low_mark);
  std::size_t done = 0;
  std::size_t low = 0;
  while (count - done >= 8) {
    const std::size_t groups = std::min((count - done) / 8, groups_per_count);
    low += 8 * groups - write_groups(bytes + 2 * done, groups, mark, out + done * cell_record_length);
    done += 8 * groups;
  }
  return low + write_big_endian_records_portable(bytes + 2 * done, count - done, low_mark,
                                                 out + done * cell_record_length);
#else
  return write_big_endian_records_portable(bytes, count, low_mark, out);
#endif
}

}  // namespace kelvador::cellstore::detail
