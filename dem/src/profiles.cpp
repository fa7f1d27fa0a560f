#include "profiles.h"

#include <algorithm>
#include <cstring>
#include <cstdint>

#include "elevation_text.h"
#include "fixed_texts.h"

namespace kelvador::dem::detail {

namespace {

constexpr std::int16_t void_elevation = lowest_elevation;
constexpr std::int32_t first_record_elevations = 146;
constexpr std::int32_t continuation_elevations = 170;

// The cells of the column being written, raster row 1 first, as the store
// gives them (codes below the void elevation not yet raised to it). Slot s
// of the profile, slot 1 the southernmost, is cell rows - s.
struct ColumnCells {
  const std::int16_t* cells = nullptr;
  std::int32_t rows = 0;
  const std::int16_t* slot(std::int32_t s) const { return cells + (rows - s); }
};

// The slots of the profile: void cells at both ends of the column left out.
struct ProfileSpan {
  std::int32_t first = 1;
  std::int32_t last = 1;
};

// A cell the DEM holds as void: the void elevation or any code below it.
bool is_void(std::int16_t cell) { return cell <= void_elevation; }

void print_progress_lines(const DemRun& run) {
  std::fprintf(run.console, texts::progress_size, static_cast<long>(run.values.total_columns),
               static_cast<long>(run.values.total_rows));
  std::fprintf(run.console, texts::progress_rows_of_stars,
               static_cast<double>(run.values.total_columns) * 0.0125);
}

bool read_column(DemRun& run, std::int32_t column, ColumnCells& cells) {
  std::int32_t row = 0;  // the first row, from the south, whose cell the store lacks
  cells.cells = run.store.column_values(column, row);
  if (row == 0) return true;
  std::fprintf(run.console, texts::read_error_cell, static_cast<long long>(run.store.position(row, column)),
               static_cast<int>(row), static_cast<int>(column));
  std::fputs(texts::read_error, run.console);
  return false;
}

// The profile leaves out the void cells at both ends of the column; a
// column void throughout gives the one slot 1.
ProfileSpan find_profile_span(const ColumnCells& column) {
  ProfileSpan span;
  const std::int16_t* const cells = column.cells;
  const std::int16_t* const end = cells + column.rows;
  const std::int16_t* const northernmost = std::find_if_not(cells, end, is_void);
  if (northernmost == end) return span;
  const std::int16_t* southernmost = end - 1;
  while (is_void(*southernmost)) --southernmost;
  span.last = column.rows - static_cast<std::int32_t>(northernmost - cells);
  span.first = column.rows - static_cast<std::int32_t>(southernmost - cells);
  return span;
}

// The lowest and highest elevation of a profile and its void elevations.
struct ProfileFigures {
  std::int16_t lowest = 32767;
  std::int16_t highest = -32767;
  std::int32_t voids = 0;
};

// One pass over the cells of the span, without a branch per cell; codes
// below the void elevation count as it. The voids are counted in 16 bits,
// as vector registers count them best, a run of at most 32767 cells at a
// time.
ProfileFigures profile_figures(const ColumnCells& column, const ProfileSpan& span) {
  constexpr std::ptrdiff_t run_length = 32767;
  const std::int16_t* const from = column.slot(span.last);
  const std::int16_t* const to = column.slot(span.first) + 1;
  std::int16_t lowest = 32767;
  std::int16_t highest = -32768;
  std::int32_t voids = 0;
  for (const std::int16_t* run = from; run != to;) {
    const std::int16_t* const run_end = to - run > run_length ? run + run_length : to;
    std::uint16_t run_voids = 0;
    for (const std::int16_t* cell = run; cell != run_end; ++cell) {
      lowest = std::min(lowest, *cell);
      highest = std::max(highest, *cell);
      run_voids = static_cast<std::uint16_t>(run_voids + (is_void(*cell) ? 1u : 0u));
    }
    voids += run_voids;
    run = run_end;
  }
  ProfileFigures figures;
  figures.lowest = std::max(lowest, void_elevation);
  figures.highest = std::max(highest, void_elevation);
  figures.voids = voids;
  return figures;
}

// The first record's text before its elevations.
constexpr std::size_t profile_header_length = 144;

// The last slot of the record that begins at slot from.
std::int32_t record_end(std::int32_t from, std::int32_t last, bool first_record) {
  const std::int32_t per_record = first_record ? first_record_elevations : continuation_elevations;
  return std::min(last, from + per_record - 1);
}

// Copies the text of cell to at, with the two blanks after it; by_value
// is the text of the cell value 0.
inline void put_text(char* at, std::int16_t cell, const ElevationText* by_value) {
  std::memcpy(at, by_value[cell].characters, sizeof(ElevationText));
}

// Writes the elevations of slots from to to (inclusive), six characters
// each, from at. Each text is copied with the two blanks that follow it,
// which the next text or the blanks of the record stand in anyway: the
// last elevation of a record ends in column 1020, so they stay inside it.
void put_elevations(char* at, const ColumnCells& column, std::int32_t from, std::int32_t to) {
  const ElevationText* const texts = elevation_texts() + 32768;
  const std::int16_t* const cells = column.cells;
  const std::int32_t first = column.rows - from;  // cells from first down to last
  const std::int32_t last = column.rows - to;
  std::int32_t cell = first;
  for (; cell - 3 >= last; cell -= 4, at += 4 * elevation_width) {
    put_text(at, cells[cell], texts);
    put_text(at + elevation_width, cells[cell - 1], texts);
    put_text(at + 2 * elevation_width, cells[cell - 2], texts);
    put_text(at + 3 * elevation_width, cells[cell - 3], texts);
  }
  for (; cell >= last; --cell, at += elevation_width) put_text(at, cells[cell], texts);
}

// The records of a profile, written in place in the DEM's output.
void write_records_in_place(DemRun& run, const RecordBuffer& header, const ColumnCells& column,
                            const ProfileSpan& span) {
  char* record = run.dem.new_record();
  std::memcpy(record, header.text().data(), header.text().size());
  std::int32_t end = record_end(span.first, span.last, true);
  put_elevations(record + header.text().size(), column, span.first, end);
  while (end < span.last) {
    const std::int32_t from = end + 1;
    end = record_end(from, span.last, false);
    put_elevations(run.dem.new_record(), column, from, end);
  }
}

// Appends the elevations of slots from to to (inclusive).
void append_elevations(RecordBuffer& record, const ColumnCells& column, std::int32_t from, std::int32_t to) {
  for (std::int32_t slot = from; slot <= to; ++slot) record.append_elevation(std::max(*column.slot(slot), void_elevation));
}

// The records of a profile whose header grew wider than its fields (a
// column number of more than six digits): built in a record buffer each, and
// written whole however long.
void write_records_by_buffer(DemRun& run, RecordBuffer& record, const ColumnCells& column, const ProfileSpan& span) {
  std::int32_t end = record_end(span.first, span.last, true);
  append_elevations(record, column, span.first, end);
  write_dem_record(run.dem, record);
  while (end < span.last) {
    record.clear();
    const std::int32_t from = end + 1;
    end = record_end(from, span.last, false);
    append_elevations(record, column, from, end);
    write_dem_record(run.dem, record);
  }
}

// header: a record buffer to build the profile's first record in, used
// again for every profile.
void write_profile(DemRun& run, std::int32_t column, const ColumnCells& cells, RecordBuffer& header) {
  const DemValues& values = run.values;
  const ProfileSpan span = find_profile_span(cells);
  const ProfileFigures figures = profile_figures(cells, span);
  const double x = static_cast<double>(column - 1) * values.cell_width + run.origin.profile_origin_x;
  const double y = static_cast<double>(span.first - 1) * values.cell_height + run.origin.profile_origin_y;

  header.clear();
  header.append_integer(1);
  header.append_integer(column);
  header.append_integer(span.last - span.first + 1);
  header.append_integer(1);
  header.append_real(x);
  header.append_real(y);
  header.append_real(0.0);  // elevation of the local datum
  header.append_real(figures.lowest);
  header.append_real(figures.highest);
  if (header.text().size() == profile_header_length) {
    write_records_in_place(run, header, cells, span);
    if (header.non_finite_seen()) run.dem.note_non_finite();
  } else {
    write_records_by_buffer(run, header, cells, span);
  }
  run.counters.missing_count += figures.voids;
  run.counters.overall_min = std::min(run.counters.overall_min, figures.lowest);
  run.counters.overall_max = std::max(run.counters.overall_max, figures.highest);
}

}  // namespace

bool write_profiles(DemRun& run) {
  print_progress_lines(run);
  const std::int32_t rows = run.values.total_rows;
  ColumnCells cells;
  cells.rows = rows;
  RecordBuffer header;
  // 64-bit counter: the loop must end even for the largest column count.
  for (std::int64_t column = 1; column <= run.values.total_columns; ++column) {
    std::fputc(texts::progress_star, run.console);
    if (rows <= 0) continue;  // no cells, so no profile
    const auto column32 = static_cast<std::int32_t>(column);
    if (!read_column(run, column32, cells)) return false;
    write_profile(run, column32, cells, header);
  }
  return true;
}

}  // namespace kelvador::dem::detail
