/*
 * Writes the raster's definition, its single layer and the cells themselves. The definition and
 * the layer are one record each and take their size from params, while the cell module takes its
 * rows and columns from the terrain, so both must describe the same grid. The definition points at
 * the layer and at the internal reference by module code and record number.
 */
#include "raster_modules.h"

#include <cstdio>
#include <vector>

#include "big_endian.h"
#include "sdts_module.h"

namespace sample {
namespace {

// Pads with zeros to fill the fixed I(5) subfields of CELL: 42 becomes "00042". max_rows, 99999,
// is the largest number that still fits.
std::string five_digits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", value);
  return text;
}

void row_record(ModuleFile& file, const Terrain& terrain, int row, bool real_cells) {
  // Only the first row may ask for 'R'; the rows after it rely on the leader it sets.
  file.begin_record(row == 1 ? 'R' : 'D');
  file.values("CELL", {cell_module_code, five_digits(row), five_digits(row), five_digits(1)});
  for (int column = 1; column <= terrain.columns(); ++column) {
    // CVLS is a repeating field, so each column adds one bare binary value in west to east order.
    // The void code -32767 becomes the bytes 80 01 as a 16-bit cell.
    file.value("CVLS", real_cells ? big_endian::float32(terrain.real_cell(row, column))
                                  : big_endian::int16(terrain.cell(row, column)));
  }
  file.end_record();
}

}  // namespace

void raster_definition_module(const SampleParameters& params, const GridGeometry& geometry,
                              const std::filesystem::path& path) {
  ModuleFile file(path, sample_module_name(params.base, "RSDF"),
                  {{"RSDF", "1600;&", "Raster Definition",
                    "MODN!RCID!OBRP!CSCD!DEFI!RWXT!CLXT!SCOR!TIDX!ALTN!FSCN!ASPR!NLAY", "(A,I,3A,2I,2A,I,A,R,I)"},
                   {"ISID", "1600;&", "Internal Spatial ID", "MODN!RCID", "(A,I)"},
                   {"SADR", "1600;&", "Spatial Address", "X!Y", "(2R)"},
                   {"LYID", "1600;&", "Layer ID", "MODN!RCID", "(A,I)"}});
  file.begin_record();
  file.values("RSDF", {"RSDF", "1", "G2", "GI", "DEF", std::to_string(params.rows), std::to_string(params.columns),
                       "TL", "NOTESS", "1", "R", real_text(1.0), "1"});
  // ISID and LYID are references: record 1 of IREF and record 1 of LDEF, the numbers those modules
  // give their only records.
  file.values("ISID", {"IREF", "1"});
  file.values("SADR", {real_text(geometry.first_centre.x), real_text(geometry.first_centre.y)});
  file.values("LYID", {"LDEF", "1"});
  file.end_record();
  file.close();
}

void layer_definition_module(const SampleParameters& params, const std::filesystem::path& path) {
  ModuleFile file(path, sample_module_name(params.base, "LDEF"),
                  {{"LDEF", "1600;&", "Layer Definition", "MODN!RCID!CMNM!LLBL!CODE!NROW!NCOL!SORI!SOCI!RWOO!CLOO!INTR",
                    "(A,I,3A,6I,A)"}});
  file.text_record("LDEF", {"LDEF", "1", cell_module_code, "ELEVATION", "V", std::to_string(params.rows),
                            std::to_string(params.columns), "1", "1", "0", "0", "CE"});
  file.close();
}

void cell_module(const SampleParameters& params, const Terrain& terrain, const std::filesystem::path& path) {
  // The widths in the CELL format are fixed, so the module code must stay four characters long and
  // the three numbers five digits each.
  ModuleFile file(path, sample_module_name(params.base, cell_module_code),
                  {{"CELL", "1600;&", "Cell", "MODN!RCID!ROWI!COLI", "(A(4),3I(5))"},
                   {"CVLS", "2600;&", "Cell Values", "*ELEVATION", params.real_cells ? "(B(32))" : "(B(16))"}});
  for (int row = 1; row <= terrain.rows(); ++row) row_record(file, terrain, row, params.real_cells);
  file.close();
}

}  // namespace sample
