// sample_parameters.h: what one synthetic sample transfer looks like.
#ifndef KELVADOR_TOOLS_SAMPLE_SAMPLE_PARAMETERS_H
#define KELVADOR_TOOLS_SAMPLE_SAMPLE_PARAMETERS_H

#include <cstdint>
#include <string>

namespace sample {

// Cell codes, as USGS transfers use them.
inline constexpr int void_value = -32767;
inline constexpr int fill_value = -32766;

// The cell module is <base>CEL0.DDF, so the converter's cell identifier is L0.
inline constexpr const char* cell_id = "L0";
inline constexpr const char* cell_module_code = "CEL0";

// Size limits: the cell module numbers rows in five digits, and a row record
// has to fit the five-digit record length of its leader.
inline constexpr int max_rows = 99999;
inline constexpr int max_columns = 49000;

struct SampleParameters {
  int rows = 300;
  int columns = 250;
  std::uint64_t seed = 1;
  std::string base = "SMPL";
  // Cells cut off at the column ends hold the fill code instead of the void code.
  bool fill_ends = false;
  // Cells are 32-bit reals (quarter metres, so exact halves occur) instead
  // of 16-bit integers, as in the 10-m USGS transfers.
  bool real_cells = false;
};

}  // namespace sample

#endif
