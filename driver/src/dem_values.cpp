/*
 * Hands the DEM writer its header and grid values, copied one by one without check or conversion,
 * so the module readers must have filled info first. A member added to DemValues keeps its initial
 * value until it gets a line here.
 */
#include "dem_values.h"

DemValues dem_values(const TransferInfo& info, std::int64_t void_cells) {
  DemValues values;
  values.title = info.title;
  values.zone = info.zone;
  values.total_rows = info.total_rows;
  values.total_columns = info.total_columns;
  values.cell_width = info.cell_width;
  values.cell_height = info.cell_height;
  values.grid_origin_x = info.grid_origin_x;
  values.grid_origin_y = info.grid_origin_y;
  values.sw_x = info.sw_x;
  values.sw_y = info.sw_y;
  values.nw_x = info.nw_x;
  values.nw_y = info.nw_y;
  values.ne_x = info.ne_x;
  values.ne_y = info.ne_y;
  values.se_x = info.se_x;
  values.se_y = info.se_y;
  values.elev_min = info.elev_min;
  values.elev_max = info.elev_max;
  values.horizontal_datum = info.horizontal_datum;
  values.vertical_datum = info.vertical_datum;
  values.void_cells = void_cells;
  return values;
}
