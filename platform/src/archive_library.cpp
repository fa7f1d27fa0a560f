/*
 * Loads the archive library at run time and hands out a table of pointers to its calls, so a
 * system without it gets a reason in words instead of a program that cannot start. The first
 * request opens the library and looks up each call by name. The table is handed out only when
 * complete, and later requests get the same one.
 */
#include "archive_library.h"

#include <dlfcn.h>

namespace kelvador::platform::detail {

namespace {

// The loader's words for its last failure.
std::string loader_error() {
  // dlerror gives null when no failure is pending, and a std::string must not be made from null.
  const char* text = ::dlerror();
  return text != nullptr ? text : "the loader gave no reason";
}

// Finds the call name of library into slot; false with why when it is missing.
template <typename Call>
bool find_call(void* library, const char* name, Call& slot, std::string& why) {
  void* address = ::dlsym(library, name);
  if (address == nullptr) {
    why = loader_error();
    return false;
  }
  // What dlsym gives for a function is its address, as POSIX promises.
  slot = reinterpret_cast<Call>(address);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
  return true;
}

// The chain stops at the first missing name, so why tells of that one, and the slots before it are
// already filled.
bool find_calls(void* library, ArchiveLibrary& calls, std::string& why) {
  return find_call(library, "archive_read_new", calls.read_new, why) &&
         find_call(library, "archive_read_free", calls.read_free, why) &&
         find_call(library, "archive_read_support_filter_gzip", calls.read_support_filter_gzip, why) &&
         find_call(library, "archive_read_support_format_tar", calls.read_support_format_tar, why) &&
         find_call(library, "archive_read_support_format_zip", calls.read_support_format_zip, why) &&
         find_call(library, "archive_read_open_filename", calls.read_open_filename, why) &&
         find_call(library, "archive_read_next_header2", calls.read_next_header2, why) &&
         find_call(library, "archive_read_data", calls.read_data, why) &&
         find_call(library, "archive_errno", calls.error_number, why) &&
         find_call(library, "archive_error_string", calls.error_string, why) &&
         find_call(library, "archive_entry_new", calls.entry_new, why) &&
         find_call(library, "archive_entry_free", calls.entry_free, why) &&
         find_call(library, "archive_entry_pathname", calls.entry_pathname, why) &&
         find_call(library, "archive_entry_filetype", calls.entry_filetype, why) &&
         find_call(library, "archive_entry_hardlink", calls.entry_hardlink, why) &&
         find_call(library, "archive_entry_size_is_set", calls.entry_size_is_set, why) &&
         find_call(library, "archive_entry_size", calls.entry_size, why);
}

}  // namespace

// RTLD_NOW makes unresolved symbols fail here, not at a later call. After false, calls may hold
// addresses from the closed library and must not be used.
bool load_archive_library(const char* file_name, ArchiveLibrary& calls, std::string& why) {
  // Never closed: the calls stay valid to the end of the process.
  void* library = ::dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    why = loader_error();
    return false;
  }
  if (find_calls(library, calls, why)) return true;
  ::dlclose(library);
  return false;
}

const ArchiveLibrary* archive_library(std::string& why) {
  static ArchiveLibrary calls;
  static bool loaded = false;
  // A failed load leaves loaded false, so the next request tries again and sets why anew.
  if (!loaded) loaded = load_archive_library(archive_library_name, calls, why);
  return loaded ? &calls : nullptr;
}

}  // namespace kelvador::platform::detail
