// Where the profiles stand: the grid origin put on whole cells.
#include "dem/src/grid_origin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kelvador::dem::DemValues;

using namespace kelvador::dem::detail;

namespace {

TEST(GridOrigin, WholeCellsTruncatesTowardZeroAndClamps) {
  EXPECT_EQ(whole_cells(16667.67), 16667);
  EXPECT_EQ(whole_cells(-2.17), -2);
  EXPECT_EQ(whole_cells(-0.99), 0);
  // Non-finite input gives 0 and is not clamped: infinity does not become the largest int32,
  // although the finite 1e12 does.
  EXPECT_EQ(whole_cells(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(whole_cells(-std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(whole_cells(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(whole_cells(1e12), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(whole_cells(-1e12), std::numeric_limits<std::int32_t>::min());
}

// Grid origin, row count and cell size go in; the profile origin is the expected result. Its y
// lies rows * cell south of the grid's.
struct OriginCase {
  double grid_origin_x;
  double grid_origin_y;
  std::int32_t rows;
  double cell;
  double profile_origin_x;
  double profile_origin_y;
};

// The first case in numbers: x is 500015 / 30 = 16667.17, plus 0.5 truncates to 16667, times 30 is
// 500010. For y, 4150000 - 100 * 30 = 4147000 is 138233.33 cells, which gives 138233 * 30 =
// 4146990.
TEST(GridOrigin, RoundsHalfUpOnWholeCells) {
  const OriginCase cases[] = {
      {500015, 4150000, 100, 30, 500010, 4146990},  // 16667.17 cells; 138233.33 cells
      {500025, 4000060, 2, 30, 500040, 3999990},    // exactly 16667.5 cells gives 16668
      {500000, 4000060, 2, 30, 500010, 3999990},
      {-80, 0, 0, 30, -60, 0},                       // -2.67 + 0.5 truncates to -2, not -3
      {666015, 5040735, 472, 30, 666030, 5026590},  // 1107: corner of the top-left cell
      {500000, 4000060, 2, 0, 0, 0},                 // no cell size: no whole cells
  };
  for (const OriginCase& c : cases) {
    DemValues info;
    info.grid_origin_x = c.grid_origin_x;
    info.grid_origin_y = c.grid_origin_y;
    info.total_rows = c.rows;
    info.cell_width = c.cell;
    info.cell_height = c.cell;
    const GridOrigin origin = compute_grid_origin(info);
    // Exact comparison works because the expected origins are whole multiples of the cell size,
    // which a double holds without error.
    EXPECT_EQ(origin.profile_origin_x, c.profile_origin_x) << "x " << c.grid_origin_x;
    EXPECT_EQ(origin.profile_origin_y, c.profile_origin_y) << "y " << c.grid_origin_y;
  }
}

}  // namespace
