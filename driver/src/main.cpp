// kelvador: converts one SDTS raster elevation transfer into a USGS DEM file.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "guarded_run.h"
#include "removal_on_signal.h"
#include "standard_streams.h"

int main(int argc, char** argv) {
  // A closed standard stream would hand its number to the DEM or the store.
  open_closed_standard_streams();
  remove_on_signal_install();
  try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return guarded_run(arguments, stdin, stdout, stderr);
  } catch (const std::bad_alloc&) {
    // Not even the arguments could be copied.
    std::fputs("kelvador: out of memory\n", stderr);
  }
  return 1;
}
