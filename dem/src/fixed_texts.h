// fixed_texts.h: every console text of the DEM writer, the progress lines,
// the read error and the run report, as printf formats. They are kept byte
// for byte on purpose, their spacing, the comma in "total rows =," and the
// blanks before line ends included: every DEM run has printed them so, and
// the scripts of users and the tests read them.
#ifndef KELVADOR_DEM_FIXED_TEXTS_H
#define KELVADOR_DEM_FIXED_TEXTS_H

namespace kelvador::dem::detail::texts {

// Before the stars: the grid's size and how many rows of stars it takes.
inline constexpr char progress_size[] = "total columns = %ld, total rows =, %ld\n";
inline constexpr char progress_rows_of_stars[] = "it will take %4.1f rows of *'s to process this dem\n";
// One star per column.
inline constexpr char progress_star = '*';

// The store ended before a cell of the grid: the cell's position and place.
inline constexpr char read_error_cell[] = "icell, row, col = %lld %d %d \n";
inline constexpr char read_error[] = " *demout*  error from input read \n";

// The run report; its leading line end closes the line of stars.
inline constexpr char report_title[] = "\n    final output usgs dem:\n\n";
inline constexpr char report_min[] = " min:             %8d\n";
inline constexpr char report_max[] = " max:             %8d\n";
inline constexpr char report_missing_value[] = " missing value:   %8d\n";
inline constexpr char report_missing_count[] = " missing count:   %8lld\n";
inline constexpr char report_rows[] = " rows:            %8ld\n";
inline constexpr char report_columns[] = " cols:            %8ld\n\n";
inline constexpr char report_boundary[] = "   Quad Boundary \n";
inline constexpr char report_sw[] = "SW %12.2f %12.2f\n";
inline constexpr char report_nw[] = "NW %12.2f %12.2f\n";
inline constexpr char report_ne[] = "NE %12.2f %12.2f\n";
inline constexpr char report_se[] = "SE %12.2f %12.2f\n";

}  // namespace kelvador::dem::detail::texts

#endif
