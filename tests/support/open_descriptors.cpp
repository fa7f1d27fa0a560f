/*
 * Counts open descriptors by walking the process's own /proc listing.
 */
#include "support/open_descriptors.h"

#include <filesystem>
#include <system_error>

namespace test_support {

int open_descriptor_count() {
  std::error_code error;
  std::filesystem::directory_iterator entry("/proc/self/fd", error);
  if (error) return -1;
  int count = 0;
  for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (error) return -1;
    ++count;
  }
  // With 0, 1 and 2 open, the iterator's own makes 4 entries: 3.
  return count - 1;
}

}  // namespace test_support
