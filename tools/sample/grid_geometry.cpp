/*
 * Turns raster rows and columns into ground positions and finds the corners of the valid area.
 */
#include "grid_geometry.h"

namespace sample {

Point GridGeometry::centre(int row, int column) const {
  // Rows run south, so y falls: by default row 2, column 3 is at 540090, 4299990.
  return {first_centre.x + (column - 1) * cell_size, first_centre.y - (row - 1) * cell_size};
}

std::array<Point, 4> domain_ring(const Terrain& terrain, const GridGeometry& geometry) {
  int last = terrain.columns();
  int bottom = terrain.rows();
  return {geometry.centre(bottom - terrain.south_cut(1), 1), geometry.centre(1 + terrain.north_cut(1), 1),
          geometry.centre(1 + terrain.north_cut(last), last), geometry.centre(bottom - terrain.south_cut(last), last)};
}

}  // namespace sample
