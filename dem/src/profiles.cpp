#include "profiles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "cellstore/cell_record.h"

namespace {

constexpr std::int16_t void_elevation = -9999;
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
  std::fprintf(run.console, "total columns = %ld, total rows =, %ld\n", static_cast<long>(run.values.total_columns),
               static_cast<long>(run.values.total_rows));
  std::fprintf(run.console, "it will take %4.1f rows of *'s to process this dem\n",
               static_cast<double>(run.values.total_columns) * 0.0125);
}

bool read_column(DemRun& run, std::int32_t column, ColumnBuffer& slots) {
  const std::int32_t rows = run.values.total_rows;
  const std::int64_t columns = run.values.total_columns;
  for (std::int32_t row = rows; row >= 1; --row) {
    const std::int64_t position =
        ((static_cast<std::int64_t>(row) - 1) * columns + (column - 1)) * static_cast<std::int64_t>(cell_record_length);
    std::int16_t value = 0;
    if (!run.store.read_cell(position, value)) {
      std::fprintf(run.console, "icell, row, col = %lld %d %d \n", static_cast<long long>(position),
                   static_cast<int>(row), static_cast<int>(column));
      std::fputs(" *demout*  error from input read \n", run.console);
      return false;
    }
    // Every void or fill code below the DEM's void elevation becomes it.
    slots[static_cast<std::size_t>(rows - row) + 1] = std::max(value, void_elevation);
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

// Appends the elevations of slots from to to (inclusive), counting voids.
void append_elevations(DemRun& run, RecordBuffer& record, const ColumnBuffer& slots, std::int32_t from,
                       std::int32_t to) {
  for (std::int32_t slot = from; slot <= to; ++slot) {
    const std::int16_t elevation = slots[static_cast<std::size_t>(slot)];
    if (elevation == void_elevation) ++run.counters.missing_count;
    record.append_integer(elevation);
  }
}

void write_profile(DemRun& run, std::int32_t column, const ColumnBuffer& slots) {
  const DemValues& values = run.values;
  const ProfileSpan span = find_profile_span(slots, values.total_rows);
  const auto begin = slots.begin() + span.first;
  const auto end_of_span = slots.begin() + span.last + 1;
  const std::int16_t profile_min = std::min<std::int16_t>(32767, *std::min_element(begin, end_of_span));
  const std::int16_t profile_max = std::max<std::int16_t>(-32767, *std::max_element(begin, end_of_span));
  const double x = static_cast<double>(column - 1) * values.cell_width + run.origin.profile_origin_x;
  const double y = static_cast<double>(span.first - 1) * values.cell_height + run.origin.profile_origin_y;

  RecordBuffer record;
  record.append_integer(1);
  record.append_integer(column);
  record.append_integer(span.last - span.first + 1);
  record.append_integer(1);
  record.append_real(x);
  record.append_real(y);
  record.append_real(0.0);  // elevation of the local datum
  record.append_real(profile_min);
  record.append_real(profile_max);
  std::int32_t end = std::min(span.last, span.first + first_record_elevations - 1);
  append_elevations(run, record, slots, span.first, end);
  write_dem_record(run.dem, record);
  while (end < span.last) {
    record.clear();
    const std::int32_t from = end + 1;
    end = std::min(end + continuation_elevations, span.last);
    append_elevations(run, record, slots, from, end);
    write_dem_record(run.dem, record);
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
    std::fputc('*', run.console);
    if (rows <= 0) continue;  // no cells, so no profile
    const auto column32 = static_cast<std::int32_t>(column);
    if (!read_column(run, column32, slots)) return false;
    write_profile(run, column32, slots);
  }
  return true;
}
