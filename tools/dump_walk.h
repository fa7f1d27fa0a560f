// dump_walk.h: the walk ddfdump makes over one ISO 8211 file, every step
// written as one tab-separated line to a stream of the caller's choice (the
// fuzzers throw the lines away).
#ifndef KELVADOR_TOOLS_DUMP_WALK_H
#define KELVADOR_TOOLS_DUMP_WALK_H

#include <cstdio>

namespace dump_walk {

// Opens path, reads its DDR and hands out every value up to the file's
// last, writing each step to out. 0 when the walk reached the last value
// and the file closed cleanly, 1 otherwise (a read the system failed, a
// data record too large to read and a name that is no regular file are
// also told on standard error): ddfdump's exit code.
int dump_file(const char* path, std::FILE* out);

}  // namespace dump_walk

#endif
