#include "raster_modules.h"

#include <cstdio>
#include <vector>

#include "sdts_module.h"

namespace sample {
namespace {

using ddf_writer::units;

std::string five_digits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", value);
  return text;
}

std::vector<ddf_writer::Field> row_fields(const Terrain& terrain, int row, bool real_cells) {
  std::string cell = cell_module_code + five_digits(row) + five_digits(row) + five_digits(1);
  cell += ddf_writer::field_terminator;
  std::string values;
  values.reserve(4 * static_cast<std::size_t>(terrain.columns()) + 1);
  for (int column = 1; column <= terrain.columns(); ++column) {
    values += real_cells ? ddf_writer::float32_be(terrain.real_cell(row, column))
                         : ddf_writer::int16_be(terrain.cell(row, column));
  }
  values += ddf_writer::field_terminator;
  return {{"CELL", cell}, {"CVLS", values}};
}

}  // namespace

std::string raster_definition_module(const SampleParameters& params, const GridGeometry& geometry) {
  std::string bytes = module_ddr(
      module_file_name(params.base, "RSDF"),
      {{"RSDF", "1600;&", "Raster Definition", "MODN!RCID!OBRP!CSCD!DEFI!RWXT!CLXT!SCOR!TIDX!ALTN!FSCN!ASPR!NLAY",
        "(A,I,3A,2I,2A,I,A,R,I)"},
       {"ISID", "1600;&", "Internal Spatial ID", "MODN!RCID", "(A,I)"},
       {"SADR", "1600;&", "Spatial Address", "X!Y", "(2R)"},
       {"LYID", "1600;&", "Layer ID", "MODN!RCID", "(A,I)"}});
  bytes += module_record(
      1, {{"RSDF", units({"RSDF", "1", "G2", "GI", "DEF", std::to_string(params.rows), std::to_string(params.columns), "TL",
                          "NOTESS", "1", "R", real_text(1.0), "1"})},
          {"ISID", units({"IREF", "1"})},
          {"SADR", units({real_text(geometry.first_centre.x), real_text(geometry.first_centre.y)})},
          {"LYID", units({"LDEF", "1"})}});
  return bytes;
}

std::string layer_definition_module(const SampleParameters& params) {
  std::string bytes = module_ddr(module_file_name(params.base, "LDEF"),
                                 {{"LDEF", "1600;&", "Layer Definition",
                                   "MODN!RCID!CMNM!LLBL!CODE!NROW!NCOL!SORI!SOCI!RWOO!CLOO!INTR", "(A,I,3A,6I,A)"}});
  bytes += module_record(1, {{"LDEF", units({"LDEF", "1", cell_module_code, "ELEVATION", "V", std::to_string(params.rows),
                                             std::to_string(params.columns), "1", "1", "0", "0", "CE"})}});
  return bytes;
}

void write_cell_module(const SampleParameters& params, const Terrain& terrain, std::ostream& out) {
  out << module_ddr(module_file_name(params.base, cell_module_code),
                    {{"CELL", "1600;&", "Cell", "MODN!RCID!ROWI!COLI", "(A(4),3I(5))"},
                     {"CVLS", "2600;&", "Cell Values", "*ELEVATION", params.real_cells ? "(B(32))" : "(B(16))"}});
  for (int row = 1; row <= terrain.rows(); ++row) {
    std::vector<ddf_writer::Field> fields = row_fields(terrain, row, params.real_cells);
    out << (row == 1 ? module_record(row, fields, 'R') : module_field_area(row, fields));
  }
}

}  // namespace sample
