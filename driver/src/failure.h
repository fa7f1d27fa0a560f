// failure.h: the reason a run fails, told once on standard error.
#ifndef KELVADOR_DRIVER_FAILURE_H
#define KELVADOR_DRIVER_FAILURE_H

#include <string>
#include <string_view>

#include "conversion.h"

// Keeps reason when it is the run's first; later reasons add nothing.
void note_failure(Conversion& run, std::string reason);

// text followed by ": " and the system's words for error (errno), or text
// alone when error is 0.
std::string with_system_reason(std::string_view text, int error);

// Why a module could not be opened: the system's reason, or that its
// leader is unreadable (ddf_open left a stream).
std::string open_failure_reason(const std::string& name, bool leader_unreadable, int error);

// At the end of a failed run: "kelvador: " and the first reason on
// run.errors.
void tell_failure(const Conversion& run);

#endif
