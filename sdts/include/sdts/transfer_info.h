// transfer_info.h: the values a run takes from the SDTS modules of its
// transfer. The readers fill it; the DEM writer gets its share, dem, whole
// (dem_values.h).
#ifndef KELVADOR_SDTS_TRANSFER_INFO_H
#define KELVADOR_SDTS_TRANSFER_INFO_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "dem/demout.h"

namespace kelvador::sdts {

// Longest texts kept, terminating zero not counted; longer values are cut.
inline constexpr std::size_t title_length = 143;
inline constexpr std::size_t data_id_length = 99;
inline constexpr std::size_t date_length = 19;
inline constexpr std::size_t projection_length = 13;

// The transfer's values. What the DEM holds is in dem, as the readers
// find it: the title (IDEN), the elevation range (DDOM), the cell size
// (IREF), the zone and the datum codes (XREF), the grid origin (RSDF), the
// corners (SPDM) and the grid's size (LDEF); the count of void cells is
// known only once the cells are read.
struct TransferInfo {
  dem::DemValues dem;

  // IDEN
  std::string data_id;
  std::string date;

  // DDOM
  std::int32_t void_value = 0;
  std::int32_t fill_value = 0;

  // IREF
  double scale_x = 0.0;
  double scale_y = 0.0;
  double origin_x = 0.0;
  double origin_y = 0.0;
  double resolution_x = 0.0;
  double resolution_y = 0.0;
  // SFAX and SFAY as the module gives them, up to a byte 0 (empty when
  // absent).
  std::string scale_x_text;
  std::string scale_y_text;

  // XREF. projection is RSNM cut for the summary; reference_system is
  // RSNM whole (empty when the module has none).
  std::string projection;
  std::string reference_system;
  // ZONE as the module gives it, up to a byte 0 (empty when absent).
  std::string zone_text;

  // RSDF: whether the origin's x (y) came from a binary address, which the
  // scale factor SFAX (SFAY) places.
  bool binary_address_x = false;
  bool binary_address_y = false;
};

}  // namespace kelvador::sdts

#endif
