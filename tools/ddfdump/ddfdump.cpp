// ddfdump: walks one ISO 8211 file through the reading library and prints
// every step, one tab-separated line each, so a file's contents and the
// library's view of them can be inspected.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "base/exit_codes.h"
#include "ddfdump/dump_walk.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ddfdump FILE\n");
    return kelvador::base::exit_usage;
  }
  try {
    const int result = dump_walk::dump_file(argv[1], stdout);
    // A walk that never reached standard output is no walk.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
      std::fprintf(stderr, "ddfdump: cannot write standard output: %s\n", std::strerror(errno));
      return kelvador::base::exit_failure;
    }
    return result;
  } catch (const std::bad_alloc&) {
    std::fputs("ddfdump: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "ddfdump: %s\n", failure.what());
  }
  return kelvador::base::exit_failure;
}
