#include "run_report.h"

void print_run_report(const DemRun& run) {
  const DemValues& values = run.values;
  const DemCounters& counters = run.counters;
  std::FILE* console = run.console;
  // The leading line end closes the line of stars.
  std::fputs("\n    final output usgs dem:\n\n", console);
  std::fprintf(console, " min:             %8d\n", static_cast<int>(counters.overall_min));
  std::fprintf(console, " max:             %8d\n", static_cast<int>(counters.overall_max));
  std::fprintf(console, " missing value:   %8d\n", -9999);
  std::fprintf(console, " missing count:   %8lld\n", static_cast<long long>(counters.missing_count));
  std::fprintf(console, " rows:            %8ld\n", static_cast<long>(values.total_rows));
  std::fprintf(console, " cols:            %8ld\n\n", static_cast<long>(values.total_columns));
  std::fputs("   Quad Boundary \n", console);
  std::fprintf(console, "SW %12.2f %12.2f\n", values.sw_x, values.sw_y);
  std::fprintf(console, "NW %12.2f %12.2f\n", values.nw_x, values.nw_y);
  std::fprintf(console, "NE %12.2f %12.2f\n", values.ne_x, values.ne_y);
  std::fprintf(console, "SE %12.2f %12.2f\n", values.se_x, values.se_y);
}
