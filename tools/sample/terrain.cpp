/*
 * Makes every random choice once, in the constructor, from one seeded generator; cell and
 * real_cell then only compute from the stored members. Both test the cut ends first, then the
 * inner voids, and only then work out a height, so they agree on which cells hold a code. The
 * range functions scan the whole grid and skip those cells. The order of the draws is part of the
 * result: adding or moving one changes what later draws give for the same seed.
 */
#include "terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sample {
namespace {

// A small generator of our own: the standard distributions may give other
// numbers with another standard library, and a seed must mean one grid.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A real in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  // An integer in [low, high].
  int between(int low, int high) {
    // Needs low <= high. For between(2, 9) the span is 8, the remainder runs from 0 to 7 and the
    // result from 2 to 9.
    auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(next() % span);
  }

 private:
  std::uint64_t state_;
};

constexpr int wave_count = 6;
constexpr double two_pi = 2.0 * std::numbers::pi;

// a * numerator / denominator, rounded half up, in integers.
int scaled(int a, int numerator, int denominator) {
  // Doubling both sides lets the half be added without fractions: 3 * 1 / 2 becomes (6 + 2) / 4 =
  // 2. This holds for non-negative values, since division truncates toward zero.
  long long twice = 2LL * a * numerator + denominator;
  return static_cast<int>(twice / (2LL * denominator));
}

}  // namespace

Terrain::Terrain(const SampleParameters& params)
    : rows_(params.rows),
      columns_(params.columns),
      end_cut_(std::min(3, (params.rows - 1) / 4)),
      end_code_(params.fill_ends ? fill_value : void_value) {
  SplitMix random(params.seed);
  base_ = 1500.0 + 500.0 * random.unit();
  for (int k = 1; k <= wave_count; ++k) {
    // Later waves are shorter and lower, adding detail to the broad hills: wave 1 spans 300 to 700
    // cells, wave 6 about 50 to 117.
    double wavelength = 500.0 / k * (0.6 + 0.8 * random.unit());
    double angle = two_pi * random.unit();
    double amplitude = 350.0 / k * (0.5 + random.unit());
    double phase = two_pi * random.unit();
    double step = two_pi / wavelength;
    waves_.push_back({step * std::cos(angle), step * std::sin(angle), amplitude, phase});
  }
  // The bounds keep the first and last columns from being void throughout.
  if (columns_ >= 10) void_column_ = random.between(2, columns_ - 1);
  if (rows_ >= 10 && columns_ >= 10) {
    // The centre falls in the middle half of the grid. The radius grows with the shorter side, so
    // 300 by 300 cells give 10.
    hole_row_ = rows_ * (0.25 + 0.5 * random.unit());
    hole_column_ = columns_ * (0.25 + 0.5 * random.unit());
    hole_radius_ = std::max(1.5, std::min(rows_, columns_) / 30.0);
  }
  if (rows_ >= 3 && columns_ >= 3) {
    int count = 2 + static_cast<int>(static_cast<long long>(rows_) * columns_ / 20000);
    for (int i = 0; i < count; ++i) {
      // Drawn in its own statement because C++ leaves the evaluation order of call arguments open,
      // and the row must take the earlier number.
      int row = random.between(2, rows_ - 1);
      singles_.emplace_back(row, random.between(2, columns_ - 1));
    }
    // single_void's binary search needs this order; a cell drawn twice does no harm.
    std::sort(singles_.begin(), singles_.end());
  }
}

// The cut shrinks from end_cut_ at column 1 to 0 at the last column, while south_cut grows the
// other way. With a cut of 3 and 10 columns, column 5 loses 2 cells in the north and 1 in the
// south. A single column is handled apart to avoid dividing by zero.
int Terrain::north_cut(int column) const {
  if (columns_ == 1) return end_cut_;
  return scaled(end_cut_, columns_ - column, columns_ - 1);
}

int Terrain::south_cut(int column) const {
  if (columns_ == 1) return 0;
  return scaled(end_cut_, column - 1, columns_ - 1);
}

double Terrain::height(int row, int column) const {
  double z = base_;
  for (const Wave& wave : waves_) z += wave.amplitude * std::sin(wave.step_x * column + wave.step_y * row + wave.phase);
  // The six amplitudes sum to less than 1287 around a base of 1500 to 2000, so the limits matter
  // only if those constants change.
  return std::clamp(z, 1.0, 9000.0);
}

bool Terrain::in_hole(int row, int column) const {
  if (hole_radius_ <= 0.0) return false;
  double dr = row - hole_row_;
  double dc = column - hole_column_;
  return dr * dr + dc * dc <= hole_radius_ * hole_radius_;
}

bool Terrain::single_void(int row, int column) const {
  return std::binary_search(singles_.begin(), singles_.end(), std::pair<int, int>(row, column));
}

int Terrain::cell(int row, int column) const {
  // Tested before the void column, so that column's cut ends also carry end_code_. With 100 rows
  // and a south cut of 3, rows 98 to 100 are cut.
  if (row <= north_cut(column) || row > rows_ - south_cut(column)) return end_code_;
  if (column == void_column_ || in_hole(row, column) || single_void(row, column)) return void_value;
  return static_cast<int>(std::lround(height(row, column)));
}

float Terrain::real_cell(int row, int column) const {
  if (row <= north_cut(column) || row > rows_ - south_cut(column)) return static_cast<float>(end_code_);
  if (column == void_column_ || in_hole(row, column) || single_void(row, column)) return static_cast<float>(void_value);
  // Quarter metres hold exactly in a float up to 4 million metres.
  return static_cast<float>(std::round(height(row, column) * 4.0) / 4.0);
}

bool is_valid_elevation(int cell) { return cell != void_value && cell != fill_value; }

ElevationRange elevation_range(const Terrain& terrain) {
  ElevationRange range;
  bool any = false;
  for (int row = 1; row <= terrain.rows(); ++row) {
    for (int column = 1; column <= terrain.columns(); ++column) {
      int cell = terrain.cell(row, column);
      if (!is_valid_elevation(cell)) continue;
      // The first valid cell sets both ends; otherwise the initial 0 would win as the minimum.
      range.min = any ? std::min(range.min, cell) : cell;
      range.max = any ? std::max(range.max, cell) : cell;
      any = true;
    }
  }
  return range;
}

}  // namespace sample

namespace sample {

RealRange real_elevation_range(const Terrain& terrain) {
  RealRange range;
  bool any = false;
  for (int row = 1; row <= terrain.rows(); ++row) {
    for (int column = 1; column <= terrain.columns(); ++column) {
      // Validity comes from the integer cell, so real_cell must keep the same tests as cell or
      // codes would enter the range.
      if (!is_valid_elevation(terrain.cell(row, column))) continue;
      const double value = terrain.real_cell(row, column);
      range.min = any ? std::min(range.min, value) : value;
      range.max = any ? std::max(range.max, value) : value;
      any = true;
    }
  }
  return range;
}

}  // namespace sample
