#include "header_record.h"

namespace {

constexpr int projection_parameter_count = 15;

}  // namespace

void write_header_record(DemRun& run) {
  const DemValues& values = run.values;
  RecordBuffer record;
  // File name, DEM level, elevation pattern (regular grid), reference
  // system (UTM, whatever the transfer says) and zone.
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
  write_dem_record(run.dem, record);
}
