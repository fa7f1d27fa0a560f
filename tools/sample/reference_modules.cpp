/*
 * Writes the modules that tie the grid to the ground: the internal coordinate system, the map
 * projection it belongs to and the outline of the valid area. Coordinates are written as character
 * reals through real_text. The internal reference and the raster definition must be given the same
 * geometry, since one explains the coordinates the other holds.
 */
#include "reference_modules.h"

#include <vector>

#include "sdts_module.h"

namespace sample {

void internal_reference_module(const SampleParameters& params, const GridGeometry& geometry,
                               const std::filesystem::path& path) {
  // "Spacial" is spelt as USGS transfers spell it.
  ModuleFile file(path, sample_module_name(params.base, "IREF"),
                  {{"IREF", "1600;&", "Internal Spacial Reference",
                    "MODN!RCID!SATP!XLBL!YLBL!HFMT!SFAX!SFAY!XORG!YORG!XHRS!YHRS", "(A,I,4A,6R)"}});
  const std::string size = real_text(geometry.cell_size);
  // Scale 1 and origin 0 mean that stored coordinates are already ground metres: an x of 540030 is
  // read as 540030. The same size is used for both axes, so cells are square.
  file.text_record("IREF", {"IREF", "1", "2-TUPLE", "Easting", "Northing", "R", real_text(1.0), real_text(1.0),
                            real_text(0.0), real_text(0.0), size, size});
  file.close();
}

void external_reference_module(const SampleParameters& params, const GridGeometry& geometry,
                               const std::filesystem::path& path) {
  ModuleFile file(path, sample_module_name(params.base, "XREF"),
                  {{"XREF", "1600;&", "External Spatial Reference", "MODN!RCID!COMT!RSNM!HDAT!ZONE", "(A,I,4A)"},
                   {"VATT", "1600;&", "Vertical Attributes", "VDAT!VEM!ATLB!AUTH", "(4A)"}});
  file.begin_record();
  // ZONE is a character subfield, so the zone number is written as text, "13" by default.
  file.values("XREF", {"XREF", "1", "Synthetic elevations made by kelvador make_sample, not surveyed.", "UTM", "NAS",
                       std::to_string(geometry.zone)});
  file.values("VATT", {"NGVD", "CELL", "ELEVATION", "USGS/NMD"});
  file.end_record();
  file.close();
}

void spatial_domain_module(const SampleParameters& params, const std::array<Point, 4>& ring,
                           const std::filesystem::path& path) {
  // DMSA repeats X and Y once per corner, though its labels say X!Y only once.
  ModuleFile file(path, sample_module_name(params.base, "SPDM"),
                  {{"SPDM", "1600;&", "Spatial Domain", "MODN!RCID!DTYP!DSTP", "(A,I,2A)"},
                   {"DMSA", "1600;&", "Domain Spatial Address", "X!Y", "(2R)"}});
  file.begin_record();
  file.values("SPDM", {"SPDM", "1", "RING", "EXTERNAL"});
  // Corners are written in the order given, without a check, so the caller must pass them in ring
  // order. Four calls put eight reals into the one DMSA field, and the first corner is not
  // repeated at the end.
  for (const Point& corner : ring) file.values("DMSA", {real_text(corner.x), real_text(corner.y)});
  file.end_record();
  file.close();
}

}  // namespace sample
