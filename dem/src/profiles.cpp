#include "profiles.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <vector>

#include "elevation_text.h"
#include "fixed_texts.h"

namespace kelvador::dem::detail {

namespace {

constexpr std::int16_t void_elevation = lowest_elevation;
constexpr std::int32_t first_record_elevations = 146;
constexpr std::int32_t continuation_elevations = 170;

// Slots 1 to total_rows, slot 1 the southernmost cell.
using ColumnBuffer = std::vector<std::int16_t>;

// The slots of the profile: void cells at both ends of the column left out.
struct ProfileSpan {
  std::int32_t first = 1;
  std::int32_t last = 1;
};

void print_progress_lines(const DemRun& run) {
  std::fprintf(run.console, texts::progress_size, static_cast<long>(run.values.total_columns),
               static_cast<long>(run.values.total_rows));
  std::fprintf(run.console, texts::progress_rows_of_stars,
               static_cast<double>(run.values.total_columns) * 0.0125);
}

bool read_column(DemRun& run, std::int32_t column, ColumnBuffer& slots) {
  const std::int32_t rows = run.values.total_rows;
  const std::int32_t* cells = run.store.column_cells(column);
  for (std::int32_t row = rows; row >= 1; --row) {
    const std::int32_t cell = cells[row - 1];
    if (cell == cellstore::CellStoreReader::missing) {
      std::fprintf(run.console, texts::read_error_cell, static_cast<long long>(run.store.position(row, column)),
                   static_cast<int>(row), static_cast<int>(column));
      std::fputs(texts::read_error, run.console);
      return false;
    }
    // Every void or fill code below the DEM's void elevation becomes it.
    slots[static_cast<std::size_t>(rows - row) + 1] = std::max(static_cast<std::int16_t>(cell), void_elevation);
  }
  return true;
}

ProfileSpan find_profile_span(const ColumnBuffer& slots, std::int32_t rows) {
  ProfileSpan span;
  for (std::int32_t slot = rows; slot >= 1; --slot) {
    if (slots[static_cast<std::size_t>(slot)] != void_elevation) {
      span.last = slot;
      break;
    }
  }
  span.first = span.last;
  for (std::int32_t slot = 1; slot <= span.last; ++slot) {
    if (slots[static_cast<std::size_t>(slot)] != void_elevation) {
      span.first = slot;
      break;
    }
  }
  return span;
}

// The first record's text before its elevations.
constexpr std::size_t profile_header_length = 144;

// The last slot of the record that begins at slot from.
std::int32_t record_end(std::int32_t from, std::int32_t last, bool first_record) {
  const std::int32_t per_record = first_record ? first_record_elevations : continuation_elevations;
  return std::min(last, from + per_record - 1);
}

// Writes the elevations of slots from to to (inclusive), six characters
// each, from at; counts the voids.
void put_elevations(DemRun& run, char* at, const ColumnBuffer& slots, std::int32_t from, std::int32_t to) {
  const char* texts = elevation_texts();
  std::int64_t missing = 0;
  for (std::int32_t slot = from; slot <= to; ++slot, at += elevation_width) {
    const std::int16_t elevation = slots[static_cast<std::size_t>(slot)];
    if (elevation == void_elevation) ++missing;
    std::memcpy(at, texts + static_cast<std::size_t>(elevation - lowest_elevation) * elevation_width, elevation_width);
  }
  run.counters.missing_count += missing;
}

// The records of a profile, written in place in the DEM's output.
void write_records_in_place(DemRun& run, const RecordBuffer& header, const ColumnBuffer& slots,
                            const ProfileSpan& span) {
  char* record = run.dem.new_record();
  std::memcpy(record, header.text().data(), header.text().size());
  std::int32_t end = record_end(span.first, span.last, true);
  put_elevations(run, record + header.text().size(), slots, span.first, end);
  while (end < span.last) {
    const std::int32_t from = end + 1;
    end = record_end(from, span.last, false);
    put_elevations(run, run.dem.new_record(), slots, from, end);
  }
}

// Appends the elevations of slots from to to (inclusive), counting voids.
void append_elevations(DemRun& run, RecordBuffer& record, const ColumnBuffer& slots, std::int32_t from,
                       std::int32_t to) {
  for (std::int32_t slot = from; slot <= to; ++slot) {
    const std::int16_t elevation = slots[static_cast<std::size_t>(slot)];
    if (elevation == void_elevation) ++run.counters.missing_count;
    record.append_elevation(elevation);
  }
}

// The records of a profile whose header grew wider than its fields (a
// column number of more than six digits): built in a record buffer each, and
// written whole however long.
void write_records_by_buffer(DemRun& run, RecordBuffer& record, const ColumnBuffer& slots, const ProfileSpan& span) {
  std::int32_t end = record_end(span.first, span.last, true);
  append_elevations(run, record, slots, span.first, end);
  write_dem_record(run.dem, record);
  while (end < span.last) {
    record.clear();
    const std::int32_t from = end + 1;
    end = record_end(from, span.last, false);
    append_elevations(run, record, slots, from, end);
    write_dem_record(run.dem, record);
  }
}

void write_profile(DemRun& run, std::int32_t column, const ColumnBuffer& slots) {
  const DemValues& values = run.values;
  const ProfileSpan span = find_profile_span(slots, values.total_rows);
  const auto [lowest, highest] =
      std::minmax_element(slots.begin() + span.first, slots.begin() + span.last + 1);
  const std::int16_t profile_min = std::min<std::int16_t>(32767, *lowest);
  const std::int16_t profile_max = std::max<std::int16_t>(-32767, *highest);
  const double x = static_cast<double>(column - 1) * values.cell_width + run.origin.profile_origin_x;
  const double y = static_cast<double>(span.first - 1) * values.cell_height + run.origin.profile_origin_y;

  RecordBuffer header;
  header.append_integer(1);
  header.append_integer(column);
  header.append_integer(span.last - span.first + 1);
  header.append_integer(1);
  header.append_real(x);
  header.append_real(y);
  header.append_real(0.0);  // elevation of the local datum
  header.append_real(profile_min);
  header.append_real(profile_max);
  if (header.text().size() == profile_header_length) {
    write_records_in_place(run, header, slots, span);
    if (header.non_finite_seen()) run.dem.note_non_finite();
  } else {
    write_records_by_buffer(run, header, slots, span);
  }
  run.counters.overall_min = std::min(run.counters.overall_min, profile_min);
  run.counters.overall_max = std::max(run.counters.overall_max, profile_max);
}

}  // namespace

bool write_profiles(DemRun& run) {
  print_progress_lines(run);
  const std::int32_t rows = run.values.total_rows;
  ColumnBuffer slots(rows > 0 ? static_cast<std::size_t>(rows) + 1 : 0);
  // 64-bit counter: the loop must end even for the largest column count.
  for (std::int64_t column = 1; column <= run.values.total_columns; ++column) {
    std::fputc(texts::progress_star, run.console);
    if (rows <= 0) continue;  // no cells, so no profile
    const auto column32 = static_cast<std::int32_t>(column);
    if (!read_column(run, column32, slots)) return false;
    write_profile(run, column32, slots);
  }
  return true;
}

}  // namespace kelvador::dem::detail
