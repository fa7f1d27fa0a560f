// failure.h: the reason a run fails, told once on standard error.
#ifndef KELVADOR_DRIVER_FAILURE_H
#define KELVADOR_DRIVER_FAILURE_H

#include <cstdio>
#include <string>
#include <string_view>

#include "conversion.h"
#include "iso8211/ddf.h"

// Keeps reason when it is the run's first; later reasons add nothing.
void note_failure(Conversion& run, std::string reason);

// Keeps reason of a failed read or write of a file: it replaces a reason
// that is not of that kind (those follow from it), and marks the run as one
// whose DEM is not put in place.
void note_system_failure(Conversion& run, std::string reason);

// Whether the system's error number error is one of the machine (memory,
// descriptors, a failing disk) rather than of the files it was asked for.
bool is_system_error(int error);

// text followed by ": " and the system's words for error (errno), or text
// alone when error is 0.
std::string with_system_reason(std::string_view text, int error);

// Why the reading of the module name stopped short: the system failed it.
std::string system_failure_reason(const std::string& name, DdfSystemFailure failure);

// Why a module could not be opened: the system's reason, or, when ddf_open
// left the stream left_open, that a read of its leader failed or that the
// leader is unreadable, or what the name is when it is no regular file.
std::string open_failure_reason(const std::string& name, std::FILE* left_open, int error);

// At the end of a failed run: "kelvador: " and the first reason on
// run.errors, on one line (control characters escaped).
void tell_failure(const Conversion& run);

#endif
