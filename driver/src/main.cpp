// kelvador: converts one SDTS raster elevation transfer into a USGS DEM file.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "removal_on_signal.h"
#include "run_sequence.h"
#include "standard_streams.h"

int main(int argc, char** argv) {
  // A closed standard stream would hand its number to the DEM or the store.
  open_closed_standard_streams();
  remove_on_signal_install();
  // Whatever escapes the run (an allocation that failed, above all) ends it
  // with a reason and the failure exit code, never with an abort.
  try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return run_sequence(arguments, stdin, stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("kelvador: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "kelvador: %s\n", failure.what());
  } catch (...) {
    std::fputs("kelvador: the run failed for an unknown reason\n", stderr);
  }
  return 1;
}
