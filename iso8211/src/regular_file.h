// regular_file.h: opening a file for reading only when it is a regular
// file, without waiting on what it may be instead (a FIFO without a
// writer, a device). Private to iso8211/.
#ifndef KELVADOR_ISO8211_REGULAR_FILE_H
#define KELVADOR_ISO8211_REGULAR_FILE_H

#include <cstdio>
#include <string>

namespace kelvador::iso8211::detail {

// A binary reading stream on name, or null: when it cannot be opened
// (error: the system's error number) or when, after its links, it is not a
// regular file (error EINVAL, and ddf_open_refusal names what it is).
std::FILE* open_regular_file(const std::string& name, int& error);

// What ddf_open gives back as ddf_open_error: the error of its last open.
void note_open_error(int error);

}  // namespace kelvador::iso8211::detail

#endif
