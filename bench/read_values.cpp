// read_values: times a walk over every value of one ISO 8211 file through
// the reading library (ddf_read_subfield and ddf_check_subfield for each
// value), the work a conversion does per cell.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/exit_codes.h"
#include "iso8211/ddf.h"

using namespace kelvador::iso8211;

// Times the whole walk, from opening to closing, and keeps the shortest run, the one least
// disturbed by other load. Five runs unless RUNS says otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: read_values FILE [RUNS]\n");
    return kelvador::base::exit_usage;
  }
  int runs = argc > 2 ? std::stoi(argv[2]) : 5;
  double best = 1e300;
  long values = 0;
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    std::int32_t level = 0;
    std::string ext, charset, ddr, tag, value, label, format;
    std::FILE* stream = nullptr;
    DdfStreamGuard file(stream);
    if (ddf_open(argv[1], 'R', level, ext, charset, stream) == 0) {
      std::fprintf(stderr, "cannot open %s\n", argv[1]);
      return kelvador::base::exit_failure;
    }
    std::int16_t status = 0;
    ddf_read_ddr(stream, ddr, status);
    char leader = 0;
    std::int32_t length = 0;
    // Reset in each run, so the printed count is that of one walk.
    values = 0;
    while (ddf_read_subfield(stream, tag, leader, value, length, status) != 0) {
      ddf_check_subfield(stream, tag, label, format);
      ++values;
      // Tested after the count, so the value that comes with DDF_FILE_END is included.
      if (status == DDF_FILE_END) break;
    }
    // Closed before the clock is read, so closing is timed too.
    file.close();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best) best = seconds;
  }
  // A best of 0.05 s over 1000000 values prints 50.0 ms and 50.0 ns; without values the divisor is
  // 1.
  std::printf("%ld values, best of %d runs: %.1f ms, %.1f ns per value\n", values, runs, best * 1e3,
              best * 1e9 / static_cast<double>(values > 0 ? values : 1));
  return kelvador::base::exit_success;
}
