// terrain.h: the synthetic elevations of a sample transfer.
#ifndef KELVADOR_TOOLS_SAMPLE_TERRAIN_H
#define KELVADOR_TOOLS_SAMPLE_TERRAIN_H

#include <utility>
#include <vector>

#include "sample_parameters.h"

namespace sample {

// Smooth hills (a sum of sines) in whole metres, with void cells where a
// converter has to take care: runs cut off at both ends of the columns, one
// column void throughout, a round hole and a few single cells inside.
// Everything follows from the parameters, so one seed always gives the same grid.
class Terrain {
 public:
  explicit Terrain(const SampleParameters& params);

  // The cell of raster row `row` (1 is the northernmost) and column `column`
  // (1 is the westernmost): an elevation, or the void or fill code.
  int cell(int row, int column) const;

  // The same cell as a 32-bit real: the elevation in quarter metres, or the
  // void or fill code.
  float real_cell(int row, int column) const;

  // How many cells are cut off at the northern and southern end of a column
  // (the all-void column aside).
  int north_cut(int column) const;
  int south_cut(int column) const;

  int rows() const { return rows_; }
  int columns() const { return columns_; }

 private:
  struct Wave {
    double step_x;  // radians per column
    double step_y;  // radians per row
    double amplitude;
    double phase;
  };

  double height(int row, int column) const;
  bool in_hole(int row, int column) const;
  bool single_void(int row, int column) const;

  int rows_;
  int columns_;
  int end_cut_;
  int end_code_;
  double base_;
  std::vector<Wave> waves_;
  int void_column_ = 0;  // 0: none
  double hole_row_ = 0.0;
  double hole_column_ = 0.0;
  double hole_radius_ = 0.0;  // 0: no hole
  std::vector<std::pair<int, int>> singles_;  // sorted (row, column)
};

// The smallest and largest elevation of the valid cells ({0, 0} when none is).
struct ElevationRange {
  int min = 0;
  int max = 0;
};
ElevationRange elevation_range(const Terrain& terrain);

// The smallest and largest real elevation of the valid cells ({0, 0} when none is).
struct RealRange {
  double min = 0.0;
  double max = 0.0;
};
RealRange real_elevation_range(const Terrain& terrain);

// False for the void and fill codes, true for an elevation.
bool is_valid_elevation(int cell);

}  // namespace sample

#endif
