// grid_geometry.h: where a sample grid lies on the ground.
#ifndef KELVADOR_TOOLS_SAMPLE_GRID_GEOMETRY_H
#define KELVADOR_TOOLS_SAMPLE_GRID_GEOMETRY_H

#include <array>

#include "terrain.h"

namespace sample {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// UTM metres. Cell centres fall on whole multiples of the cell size, as in
// USGS DEMs, whose elevations are posts on such a lattice.
struct GridGeometry {
  double cell_size = 30.0;
  int zone = 13;
  Point first_centre{540030.0, 4300020.0};  // centre of the top-left cell

  // Centre of the cell of raster row `row` (1 = north) and column `column` (1 = west).
  Point centre(int row, int column) const;
};

// The spatial domain ring, SW, NW, NE, SE: the centres of the outermost valid
// cells of the first and last columns, so the ring leans as the cut column
// ends do, like a quadrangle in a UTM grid.
std::array<Point, 4> domain_ring(const Terrain& terrain, const GridGeometry& geometry);

}  // namespace sample

#endif
