// raster_modules.h: the modules that shape the raster (RSDF, LDEF) and hold
// its cells (CEL0).
#ifndef KELVADOR_TOOLS_SAMPLE_RASTER_MODULES_H
#define KELVADOR_TOOLS_SAMPLE_RASTER_MODULES_H

#include <ostream>
#include <string>

#include "grid_geometry.h"
#include "sample_parameters.h"
#include "terrain.h"

namespace sample {

// The raster's size, its top-left start, and its spatial address: the centre
// of the top-left cell as character reals, as USGS has written it since 2001.
std::string raster_definition_module(const SampleParameters& params, const GridGeometry& geometry);
// One layer of rows x columns cells in the cell module.
std::string layer_definition_module(const SampleParameters& params);

// One record per raster row, north first, of 16-bit cells (32-bit reals
// with params.real_cells). The first record
// has leader id 'R', so the others are bare field areas of the same length.
// Streamed: a large grid is never held whole.
void write_cell_module(const SampleParameters& params, const Terrain& terrain, std::ostream& out);

}  // namespace sample

#endif
