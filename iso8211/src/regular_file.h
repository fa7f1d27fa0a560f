// regular_file.h: opening a file for reading only when it is a regular
// file, without waiting on what it may be instead (a FIFO without a
// writer, a device). Private to iso8211/.
#ifndef KELVADOR_ISO8211_REGULAR_FILE_H
#define KELVADOR_ISO8211_REGULAR_FILE_H

#include <cstdio>
#include <string>

namespace ddf_internal {

// A binary reading stream on name, or null: when it cannot be opened
// (errno says why) or when, after its links, it is not a regular file
// (errno EINVAL, and ddf_open_refusal names what it is).
std::FILE* open_regular_file(const std::string& name);

}  // namespace ddf_internal

#endif
