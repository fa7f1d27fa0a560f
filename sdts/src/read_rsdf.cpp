#include "readers.h"

#include <cstdint>

#include "axis_label.h"
#include "fixed_texts.h"
#include "iso8211/ddf.h"
#include "reader_texts.h"
#include "text_values.h"

namespace kelvador::sdts::detail {

namespace {

// What field SADR gave for one axis. A binary value wins over a character
// one; of each kind the last one counts.
struct AddressAxis {
  bool binary = false;
  std::int32_t binary_value = 0;
  bool character = false;
  double character_value = 0.0;
};

void take_address(const ReaderWorkArea& work, std::int16_t host_byte_order, AddressAxis& axis) {
  if (!is_binary(work)) {
    axis.character = true;
    axis.character_value = decimal_real(work.subfield_value);
    return;
  }
  // Only a 32-bit binary value is an address; other lengths are passed over.
  if (work.subfield_length != 4 || work.subfield_value.size() < 4) return;
  const std::int16_t reverse = host_byte_order == 0 ? 1 : 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(work.subfield_value.data());
  axis.binary_value = iso8211::bytes_to_int32(bytes, reverse);
  axis.binary = true;
}

// The ground coordinate of the raster's outer top-left corner on one axis.
// A binary address is that corner already. A character address is the
// centre of the top-left cell, so it moves half a cell outwards (toward
// smaller x, larger y): half_cell is -cell_width/2 or +cell_height/2.
double grid_origin(const AddressAxis& axis, double scale, double origin, double cell_size, double half_cell) {
  if (axis.binary) return scale * static_cast<double>(axis.binary_value) + origin;
  if (!axis.character) return scale * 0.0 + origin;
  const double centre = scale * axis.character_value + origin;
  return cell_size != 0.0 ? centre + half_cell : centre;
}

}  // namespace

ReadOutcome read_rsdf(ReaderContext& context, TransferInfo& info) {
  const std::int16_t host_byte_order = context.host_byte_order;
  AddressAxis x;
  AddressAxis y;
  ReaderSteps steps;
  steps.keep_subfield = [host_byte_order, &x, &y](const ReaderWorkArea& work) {
    if (work.subfield_tag != "SADR") return;
    if (is_axis_label(work.subfield_label, 'X')) take_address(work, host_byte_order, x);
    if (is_axis_label(work.subfield_label, 'Y')) take_address(work, host_byte_order, y);
  };
  steps.after_close = [&info, &x, &y] {
    dem::DemValues& dem = info.dem;
    dem.grid_origin_x = grid_origin(x, info.scale_x, info.origin_x, dem.cell_width, -(dem.cell_width / 2));
    dem.grid_origin_y = grid_origin(y, info.scale_y, info.origin_y, dem.cell_height, dem.cell_height / 2);
    info.binary_address_x = x.binary;
    info.binary_address_y = y.binary;
  };
  return run_reading_loop(context, context.module_name("RSDF.DDF"), plain_reader_texts(texts::rsdf_read_failure),
                          steps);
}

}  // namespace kelvador::sdts::detail
