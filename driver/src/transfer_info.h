// transfer_info.h: the one record of run inputs, open files and values
// taken from the SDTS modules. The readers fill it; the DEM writer gets
// its share as DemValues (dem_values.h).
#ifndef KELVADOR_DRIVER_TRANSFER_INFO_H
#define KELVADOR_DRIVER_TRANSFER_INFO_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "file_handle.h"

// Longest texts kept, terminating zero not counted; longer values are cut.
inline constexpr std::size_t title_length = 143;
inline constexpr std::size_t data_id_length = 99;
inline constexpr std::size_t date_length = 19;
inline constexpr std::size_t projection_length = 13;

struct TransferInfo {
  // Run inputs, files and host facts.
  std::string base_name;
  std::string output_name;
  std::string cell_id;
  std::string module_name;
  std::int16_t host_byte_order = 0;
  FileHandle dem_stream;
  FileHandle cell_stream;

  // IDEN
  std::string title;
  std::string data_id;
  std::string date;

  // DDOM
  std::int32_t void_value = 0;
  std::int32_t fill_value = 0;
  std::int32_t elev_min = 0;
  std::int32_t elev_max = 0;

  // IREF
  double scale_x = 0.0;
  double scale_y = 0.0;
  double origin_x = 0.0;
  double origin_y = 0.0;
  double resolution_x = 0.0;
  double resolution_y = 0.0;
  double cell_width = 0.0;
  double cell_height = 0.0;
  // SFAX and SFAY as the module gives them, up to a byte 0 (empty when
  // absent).
  std::string scale_x_text;
  std::string scale_y_text;

  // XREF. projection is RSNM cut for the summary; reference_system is
  // RSNM whole (empty when the module has none).
  std::string projection;
  std::string reference_system;
  std::int32_t zone = 0;
  // ZONE as the module gives it, up to a byte 0 (empty when absent).
  std::string zone_text;
  // The DEM header's codes of HDAT and of VATT's VDAT; 0 when unknown.
  std::int32_t horizontal_datum = 0;
  std::int32_t vertical_datum = 0;

  // RSDF: the outer top-left corner of the raster, in ground units.
  double grid_origin_x = 0.0;
  double grid_origin_y = 0.0;
  // Whether the origin's x (y) came from a binary address, which the
  // scale factor SFAX (SFAY) places.
  bool binary_address_x = false;
  bool binary_address_y = false;

  // SPDM
  double sw_x = 0.0;
  double sw_y = 0.0;
  double nw_x = 0.0;
  double nw_y = 0.0;
  double ne_x = 0.0;
  double ne_y = 0.0;
  double se_x = 0.0;
  double se_y = 0.0;
  std::array<double, 5> domain_x{};
  std::array<double, 5> domain_y{};
  std::int32_t domain_count = 0;
  std::int32_t corner_cursor = 0;

  // LDEF
  std::int32_t total_rows = 0;
  std::int32_t total_columns = 0;
};

#endif
