// raster_modules.h: the modules that shape the raster (RSDF, LDEF) and hold
// its cells (CEL0).
#ifndef KELVADOR_TOOLS_SAMPLE_RASTER_MODULES_H
#define KELVADOR_TOOLS_SAMPLE_RASTER_MODULES_H

#include <filesystem>
#include <string>

#include "grid_geometry.h"
#include "sample_parameters.h"
#include "terrain.h"

namespace sample {

// Each writes its module into the file path.
// The raster's size, its top-left start, and its spatial address: the centre
// of the top-left cell as character reals, as USGS has written it since 2001.
void raster_definition_module(const SampleParameters& params, const GridGeometry& geometry,
                              const std::filesystem::path& path);
// One layer of rows x columns cells in the cell module.
void layer_definition_module(const SampleParameters& params, const std::filesystem::path& path);

// One record per raster row, north first, of 16-bit cells (32-bit reals
// with params.real_cells). The first record has leader id 'R', so the
// others are bare field areas of the same length. Written a record at a
// time: a large grid is never held whole.
void cell_module(const SampleParameters& params, const Terrain& terrain, const std::filesystem::path& path);

}  // namespace sample

#endif
