#include "reference_modules.h"

#include <vector>

#include "sdts_module.h"

namespace sample {

using ddf_writer::units;

std::string internal_reference_module(const SampleParameters& params, const GridGeometry& geometry) {
  // "Spacial" is spelt as USGS transfers spell it.
  std::string bytes = module_ddr(module_file_name(params.base, "IREF"),
                                 {{"IREF", "1600;&", "Internal Spacial Reference",
                                   "MODN!RCID!SATP!XLBL!YLBL!HFMT!SFAX!SFAY!XORG!YORG!XHRS!YHRS", "(A,I,4A,6R)"}});
  std::string size = real_text(geometry.cell_size);
  bytes += module_record(1, {{"IREF", units({"IREF", "1", "2-TUPLE", "Easting", "Northing", "R", real_text(1.0),
                                             real_text(1.0), real_text(0.0), real_text(0.0), size, size})}});
  return bytes;
}

std::string external_reference_module(const SampleParameters& params, const GridGeometry& geometry) {
  std::string bytes =
      module_ddr(module_file_name(params.base, "XREF"),
                 {{"XREF", "1600;&", "External Spatial Reference", "MODN!RCID!COMT!RSNM!HDAT!ZONE", "(A,I,4A)"},
                  {"VATT", "1600;&", "Vertical Attributes", "VDAT!VEM!ATLB!AUTH", "(4A)"}});
  bytes += module_record(
      1, {{"XREF", units({"XREF", "1", "Synthetic elevations made by kelvador make_sample, not surveyed.", "UTM",
                          "NAS", std::to_string(geometry.zone)})},
          {"VATT", units({"NGVD", "CELL", "ELEVATION", "USGS/NMD"})}});
  return bytes;
}

std::string spatial_domain_module(const SampleParameters& params, const std::array<Point, 4>& ring) {
  // DMSA repeats X and Y once per corner, though its labels say X!Y only once.
  std::string bytes = module_ddr(module_file_name(params.base, "SPDM"),
                                 {{"SPDM", "1600;&", "Spatial Domain", "MODN!RCID!DTYP!DSTP", "(A,I,2A)"},
                                  {"DMSA", "1600;&", "Domain Spatial Address", "X!Y", "(2R)"}});
  std::vector<std::string> corners;
  for (const Point& corner : ring) {
    corners.push_back(real_text(corner.x));
    corners.push_back(real_text(corner.y));
  }
  bytes += module_record(1, {{"SPDM", units({"SPDM", "1", "RING", "EXTERNAL"})}, {"DMSA", units(corners)}});
  return bytes;
}

}  // namespace sample
