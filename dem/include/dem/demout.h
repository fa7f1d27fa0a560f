// demout.h: writes a whole USGS DEM file (header, one profile per column,
// accuracy record) from the values of one transfer and the cell store.
#ifndef KELVADOR_DEM_DEMOUT_H
#define KELVADOR_DEM_DEMOUT_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace kelvador::dem {

// The values of a transfer that go into the DEM, in ground units of the
// transfer's reference system where they are coordinates.
struct DemValues {
  // Name field of the header (at most 144 characters are meant to be used).
  std::string title;
  std::int32_t zone = 0;
  std::int32_t total_rows = 0;
  // Also the number of profiles.
  std::int32_t total_columns = 0;
  double cell_width = 0.0;
  double cell_height = 0.0;
  // The outer top-left corner of the raster.
  double grid_origin_x = 0.0;
  double grid_origin_y = 0.0;
  // The corners of the quadrangle, as the transfer gives them.
  double sw_x = 0.0;
  double sw_y = 0.0;
  double nw_x = 0.0;
  double nw_y = 0.0;
  double ne_x = 0.0;
  double ne_y = 0.0;
  double se_x = 0.0;
  double se_y = 0.0;
  // The elevation range the transfer declares.
  std::int32_t elev_min = 0;
  std::int32_t elev_max = 0;
  // The header's datum codes (horizontal: 1 NAD27, 2 WGS 72, 3 WGS 84,
  // 4 NAD83; vertical: 1 local mean sea level, 2 NGVD 29, 3 NAVD 88); 0
  // leaves the field blank.
  std::int32_t horizontal_datum = 0;
  std::int32_t vertical_datum = 0;
  // Cells of the grid (total_rows x total_columns) that are void in the
  // DEM: -9999 or below in the store, or not in it at all.
  std::int64_t void_cells = 0;
};

// What follows each 1024-character record of the DEM.
enum class DemRecordEnd {
  crlf,  // carriage return and line feed
  lf,    // line feed alone
  none,  // nothing: the records follow one another directly
};

// Where demout reads and writes; it owns none of them and leaves them open.
struct DemStreams {
  std::FILE* dem = nullptr;         // the DEM file, open for writing
  std::FILE* cell_store = nullptr;  // the cell store, open for reading
  std::FILE* console = nullptr;     // progress and the run report
};

// How a DEM came out.
struct DemOutcome {
  // Every profile was written, then the accuracy record and the report.
  // Otherwise the store ended before the grid did (the read-error path).
  bool complete = false;
  // A real that was not finite had to be written as 0.0.
  bool real_not_finite = false;
  // The grid origin, in whole cells, lay outside the signed 32-bit range
  // (or was not a finite number) and had to be clamped.
  bool origin_clamped = false;
  // A read of the cell store failed: cells may be missing that it holds.
  bool store_unreadable = false;
};

// Writes the DEM, each record followed by record_end, and prints the
// progress and the run report.
DemOutcome demout(const DemValues& values, const DemStreams& streams, DemRecordEnd record_end = DemRecordEnd::crlf);

}  // namespace kelvador::dem

#endif
