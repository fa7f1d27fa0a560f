// ddfcopy: copies one ISO 8211 file, read through the reading library and
// written value by value through its writing calls, so that what the
// library writes can be held against what it read.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "base/exit_codes.h"
#include "ddfcopy/copy_walk.h"
#include "ddfcopy/output_file.h"

namespace {

int fail(const std::string& reason) {
  std::fprintf(stderr, "ddfcopy: %s\n", reason.c_str());
  return kelvador::base::exit_failure;
}

int copy(const std::string& in, const std::string& out) {
  OutputFile output;
  if (const int error = output.prepare(out); error != 0)
    return fail("cannot create " + out + ": " + std::strerror(error));
  std::string reason;
  if (!copy_walk::copy_file(in, output.write_name(), out, reason)) return fail(reason);
  if (const int error = output.put_in_place(); error != 0)
    return fail("cannot put the copy in place as " + out + ": " + std::strerror(error));
  return kelvador::base::exit_success;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ddfcopy IN OUT\n");
    return kelvador::base::exit_usage;
  }
  try {
    return copy(argv[1], argv[2]);
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  } catch (const std::exception& failure) {
    return fail(failure.what());
  }
}
