// batch_names.h: the name a batch gives each source's DEM and log: the
// source's last path component without its archive and module suffixes.
#ifndef KELVADOR_PROGRAM_BATCH_NAMES_H
#define KELVADOR_PROGRAM_BATCH_NAMES_H

#include <string>
#include <string_view>

namespace kelvador::program {

// The name of source: its last path component (trailing slashes left
// out); of a module's file (1107CATD.DDF, any case) the base name before
// its module suffix; otherwise without an archive suffix (.tar.gz, .tgz,
// .tar, .zip, any case), then without every trailing .SDTS and .DEM (any
// case): 1107.DEM.SDTS.TAR.GZ gives 1107. False, with why, when that
// leaves no name a file can have (empty, "." or "..").
bool batch_name(std::string_view source, std::string& name, std::string& why);

// What two names are compared by, as a file system that ignores case
// would compare them: ASCII letters in lower case.
std::string name_key(std::string_view name);

}  // namespace kelvador::program

#endif
