// archive_library.h: libarchive, loaded when the first archive is read
// rather than with the program: a run that reads no archive does not pay
// for loading it and the compression libraries it brings.
#ifndef KELVADOR_PLATFORM_ARCHIVE_LIBRARY_H
#define KELVADOR_PLATFORM_ARCHIVE_LIBRARY_H

#include <archive.h>
#include <archive_entry.h>

#include <string>

namespace kelvador::platform::detail {

// The library's file: the soname of libarchive 3, whose header this is
// built with.
inline constexpr const char* archive_library_name = "libarchive.so.13";
static_assert(ARCHIVE_VERSION_NUMBER >= 3000000 && ARCHIVE_VERSION_NUMBER < 4000000,
              "libarchive 3 is the one whose library is libarchive.so.13");

// The calls of libarchive the unpacking makes, each named as in the
// library without its "archive_".
struct ArchiveLibrary {
  decltype(&::archive_read_new) read_new = nullptr;
  decltype(&::archive_read_free) read_free = nullptr;
  decltype(&::archive_read_support_filter_gzip) read_support_filter_gzip = nullptr;
  decltype(&::archive_read_support_format_tar) read_support_format_tar = nullptr;
  decltype(&::archive_read_support_format_zip) read_support_format_zip = nullptr;
  decltype(&::archive_read_open_filename) read_open_filename = nullptr;
  decltype(&::archive_read_next_header2) read_next_header2 = nullptr;
  decltype(&::archive_read_data) read_data = nullptr;
  decltype(&::archive_errno) error_number = nullptr;
  decltype(&::archive_error_string) error_string = nullptr;
  decltype(&::archive_entry_new) entry_new = nullptr;
  decltype(&::archive_entry_free) entry_free = nullptr;
  decltype(&::archive_entry_pathname) entry_pathname = nullptr;
  decltype(&::archive_entry_filetype) entry_filetype = nullptr;
  decltype(&::archive_entry_hardlink) entry_hardlink = nullptr;
  decltype(&::archive_entry_size_is_set) entry_size_is_set = nullptr;
  decltype(&::archive_entry_size) entry_size = nullptr;
};

// Loads the library of that file name and finds its calls; false with why
// (the loader's own words) when it cannot. Once loaded, it stays.
bool load_archive_library(const char* file_name, ArchiveLibrary& calls, std::string& why);

// libarchive.so.13's calls, loaded on the first call that succeeds; null
// with why when the library cannot be loaded.
const ArchiveLibrary* archive_library(std::string& why);

}  // namespace kelvador::platform::detail

#endif
