// kelvador: converts one SDTS raster elevation transfer into a USGS DEM file.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/exit_codes.h"
#include "batch_run.h"
#include "platform/console_stream.h"
#include "platform/removal_on_signal.h"
#include "platform/standard_streams.h"
#include "program/guarded_run.h"

int main(int argc, char** argv) {
  namespace platform = kelvador::platform;
  // A closed standard stream would hand its number to the DEM or the store.
  platform::open_closed_standard_streams();
  platform::remove_on_signal_install();
  try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (kelvador::program::is_batch(arguments)) return kelvador::program::batch_run(arguments, stderr);
    // The console through a stream that knows whether its last line ended,
    // for the reasons on standard error; standard output itself when none
    // can be made.
    const std::unique_ptr<platform::ConsoleStream> console = platform::ConsoleStream::open(STDOUT_FILENO);
    if (!console) return kelvador::program::guarded_run(arguments, stdin, stdout, stderr);
    return kelvador::program::guarded_run(arguments, stdin, console->get(), stderr,
                                          [&console] { console->end_line_before(stderr); });
  } catch (const std::bad_alloc&) {
    // Not even the arguments could be copied.
    std::fputs("kelvador: out of memory\n", stderr);
  }
  return kelvador::base::exit_failure;
}
