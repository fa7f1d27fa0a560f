// open_failure.h: why a module could not be opened or read, in words for
// the reason that fails the run.
#ifndef KELVADOR_SDTS_OPEN_FAILURE_H
#define KELVADOR_SDTS_OPEN_FAILURE_H

#include <cstdio>
#include <string>

#include "iso8211/ddf.h"

namespace kelvador::sdts::detail {

// Why the reading of the module name stopped short: the system failed it.
std::string system_failure_reason(const std::string& name, iso8211::DdfSystemFailure failure);

// Why a module could not be opened: the system's reason (error, the error
// number ddf_open gave), or, when ddf_open left the stream left_open, that
// a read of its leader failed or that the leader is unreadable, or what
// the name is when it is no regular file.
std::string open_failure_reason(const std::string& name, std::FILE* left_open, int error);

}  // namespace kelvador::sdts::detail

#endif
