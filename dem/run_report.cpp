/*
 * Prints the closing summary of a run to its console stream, with the extremes and missing count
 * taken from the counters and the grid size and quadrangle corners from the transfer.
 */
#include "run_report.h"

void print_run_report(const DemRun& run) {
  const TransferInfo& info = run.info;
  const DemCounters& counters = run.counters;
  std::FILE* console = run.console;
  // The leading line end closes the line of stars.
  std::fputs("\n    final output usgs dem:\n\n", console);
  // If no value has updated the counters, their starting values show here: 32767 as min and -32767
  // as max.
  std::fprintf(console, " min:             %8d\n", static_cast<int>(counters.overall_min));
  std::fprintf(console, " max:             %8d\n", static_cast<int>(counters.overall_max));
  std::fprintf(console, " missing value:   %8d\n", -9999);
  // The cast matches %lld whichever type std::int64_t is on the platform.
  std::fprintf(console, " missing count:   %8lld\n", static_cast<long long>(counters.missing_count));
  std::fprintf(console, " rows:            %8ld\n", static_cast<long>(info.total_rows));
  std::fprintf(console, " cols:            %8ld\n\n", static_cast<long>(info.total_columns));
  std::fputs("   Quad Boundary \n", console);
  std::fprintf(console, "SW %12.2f %12.2f\n", info.sw_x, info.sw_y);
  std::fprintf(console, "NW %12.2f %12.2f\n", info.nw_x, info.nw_y);
  std::fprintf(console, "NE %12.2f %12.2f\n", info.ne_x, info.ne_y);
  std::fprintf(console, "SE %12.2f %12.2f\n", info.se_x, info.se_y);
}
