// ddfcopy: copies one ISO 8211 file, read through the reading library and
// written value by value through its writing calls, so that what the
// library writes can be held against what it read.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "copy_walk.h"
#include "output_file.h"

namespace {

int fail(const std::string& reason) {
  std::fprintf(stderr, "ddfcopy: %s\n", reason.c_str());
  return 1;
}

int copy(const std::string& in, const std::string& out) {
  OutputFile output;
  if (!output.prepare(out)) return fail("cannot create " + out + ": " + std::strerror(errno));
  std::string reason;
  if (!copy_walk::copy_file(in, output.write_name(), reason)) {
    // The reasons name the temporary file where they name the output.
    if (output.write_name() != out) {
      for (std::size_t at = reason.find(output.write_name()); at != std::string::npos;
           at = reason.find(output.write_name(), at + out.size()))
        reason.replace(at, output.write_name().size(), out);
    }
    return fail(reason);
  }
  if (!output.put_in_place()) return fail("cannot put the copy in place as " + out + ": " + std::strerror(errno));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ddfcopy IN OUT\n");
    return 2;
  }
  try {
    return copy(argv[1], argv[2]);
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  } catch (const std::exception& failure) {
    return fail(failure.what());
  }
}
