// reference_modules.h: the modules that put a sample grid on the ground
// (IREF, XREF, SPDM).
#ifndef KELVADOR_TOOLS_SAMPLE_REFERENCE_MODULES_H
#define KELVADOR_TOOLS_SAMPLE_REFERENCE_MODULES_H

#include <array>
#include <string>

#include "grid_geometry.h"
#include "sample_parameters.h"

namespace sample {

// Scale 1, origin 0 and the cell size as resolution.
std::string internal_reference_module(const SampleParameters& params, const GridGeometry& geometry);
// UTM in the geometry's zone.
std::string external_reference_module(const SampleParameters& params, const GridGeometry& geometry);
// One ring record of the four corners SW, NW, NE, SE.
std::string spatial_domain_module(const SampleParameters& params, const std::array<Point, 4>& ring);

}  // namespace sample

#endif
