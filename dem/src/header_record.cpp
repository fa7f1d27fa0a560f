#include "header_record.h"

#include <cstdint>

namespace kelvador::dem::detail {

namespace {

constexpr int projection_parameter_count = 15;

// The header's suspect-and-void flag: 2 when the DEM has void cells.
constexpr int void_area_flag = 2;

// A datum code in its two columns, or two blanks when it is unknown.
void append_datum(RecordBuffer& record, std::int32_t code) {
  if (code == 0) {
    record.append_text("", 2);
  } else {
    record.append_integer(code, 2);
  }
}

// The percent of the grid's cells that are void, rounded half up; 0 for a
// grid without cells.
std::int32_t percent_void(const DemValues& values) {
  if (values.total_rows < 1 || values.total_columns < 1) return 0;
  const std::int64_t cells = static_cast<std::int64_t>(values.total_rows) * values.total_columns;
  std::int64_t voids = values.void_cells;
  if (voids < 0) voids = 0;
  if (voids > cells) voids = cells;
  // 100 x voids / cells, rounded half up.
  return static_cast<std::int32_t>((200 * voids + cells) / (2 * cells));
}

}  // namespace

void write_header_record(DemRun& run) {
  const DemValues& values = run.values;
  RecordBuffer record;
  // File name, DEM level, elevation pattern (regular grid), reference
  // system (UTM: the run refuses any other) and zone.
  record.append_text(values.title, 144);
  record.append_integer(1);
  record.append_integer(1);
  record.append_integer(1);
  record.append_integer(values.zone);
  for (int i = 0; i < projection_parameter_count; ++i) record.append_real(0.0);
  // Ground and elevation units (metres), sides of the coverage polygon.
  record.append_integer(2);
  record.append_integer(2);
  record.append_integer(4);
  for (double corner : {values.sw_x, values.sw_y, values.nw_x, values.nw_y, values.ne_x, values.ne_y, values.se_x, values.se_y}) {
    record.append_real(corner);
  }
  record.append_real(static_cast<double>(values.elev_min));
  record.append_real(static_cast<double>(values.elev_max));
  record.append_real(0.0);  // counterclockwise angle
  record.append_integer(0);  // accuracy code
  record.append_short_real(values.cell_width);
  record.append_short_real(values.cell_height);
  record.append_short_real(1.0);
  // Rows and columns of profiles.
  record.append_integer(1);
  record.append_integer(values.total_columns);
  // Columns 865 to 900 of the 1992 layout. Contour intervals, dates and the
  // validation flags stay blank; then the void flag, the vertical and the
  // horizontal datum, a blank data edition and the percent void.
  record.append_text("", 22);
  record.append_integer(values.void_cells > 0 ? void_area_flag : 0, 2);
  append_datum(record, values.vertical_datum);
  append_datum(record, values.horizontal_datum);
  record.append_text("", 4);
  record.append_integer(percent_void(values), 4);
  write_dem_record(run.dem, record);
}

}  // namespace kelvador::dem::detail
