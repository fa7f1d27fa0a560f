/*
 * Prints the closing figures from the counters that write_profiles gathers, so it must run after
 * the last profile.
 */
#include "run_report.h"

#include "fixed_texts.h"

namespace kelvador::dem::detail {

void print_run_report(const DemRun& run) {
  const DemValues& values = run.values;
  const DemCounters& counters = run.counters;
  std::FILE* console = run.console;
  // The leading line end closes the line of stars.
  std::fputs(texts::report_title, console);
  // A grid that gave no profile leaves the starting values, 32767 here and -32767 below.
  std::fprintf(console, texts::report_min, static_cast<int>(counters.overall_min));
  std::fprintf(console, texts::report_max, static_cast<int>(counters.overall_max));
  // The same value as lowest_elevation, to which lower cells are raised.
  std::fprintf(console, texts::report_missing_value, -9999);
  // Voids trimmed from a column's ends are not counted; a column void throughout counts as one.
  std::fprintf(console, texts::report_missing_count, static_cast<long long>(counters.missing_count));
  std::fprintf(console, texts::report_rows, static_cast<long>(values.total_rows));
  std::fprintf(console, texts::report_columns, static_cast<long>(values.total_columns));
  std::fputs(texts::report_boundary, console);
  std::fprintf(console, texts::report_sw, values.sw_x, values.sw_y);
  std::fprintf(console, texts::report_nw, values.nw_x, values.nw_y);
  std::fprintf(console, texts::report_ne, values.ne_x, values.ne_y);
  std::fprintf(console, texts::report_se, values.se_x, values.se_y);
}

}  // namespace kelvador::dem::detail
