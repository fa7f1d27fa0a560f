// open_descriptors.h: how many file descriptors the process holds, so a
// test or a harness can tell that a run gave back every file it opened (a stream the
// reading library still lists is reachable memory, which the leak checker
// does not report).
#ifndef KELVADOR_TESTS_SUPPORT_OPEN_DESCRIPTORS_H
#define KELVADOR_TESTS_SUPPORT_OPEN_DESCRIPTORS_H

namespace test_support {

// The entries of /proc/self/fd, not counting the one that lists them;
// -1 when it cannot be read.
int open_descriptor_count();

}  // namespace test_support

#endif
