// reference_modules.h: the modules that put a sample grid on the ground
// (IREF, XREF, SPDM).
#ifndef KELVADOR_TOOLS_SAMPLE_REFERENCE_MODULES_H
#define KELVADOR_TOOLS_SAMPLE_REFERENCE_MODULES_H

#include <array>
#include <filesystem>
#include <string>

#include "grid_geometry.h"
#include "sample_parameters.h"

namespace sample {

// Each writes its module into the file path.
// Scale 1, origin 0 and the cell size as resolution.
void internal_reference_module(const SampleParameters& params, const GridGeometry& geometry,
                               const std::filesystem::path& path);
// UTM in the geometry's zone.
void external_reference_module(const SampleParameters& params, const GridGeometry& geometry,
                               const std::filesystem::path& path);
// One ring record of the four corners SW, NW, NE, SE.
void spatial_domain_module(const SampleParameters& params, const std::array<Point, 4>& ring,
                           const std::filesystem::path& path);

}  // namespace sample

#endif
