// cell_modules.h: the cell modules a transfer holds, each with the cell
// identifier that opens it.
#ifndef KELVADOR_PLATFORM_CELL_MODULES_H
#define KELVADOR_PLATFORM_CELL_MODULES_H

#include <string>
#include <vector>

namespace kelvador::platform {

// A cell module: its file name (without its folder) and the cell
// identifier, the two characters after CE, that finds it.
struct CellModule {
  std::string file_name;
  std::string cell_id;
};

// The cell modules of the transfer whose modules prefix names (a path
// ending in the base name): the regular files prefix + "CE" + two
// characters + ".DDF", or with that suffix in lower case, sorted by name.
// Only names found_cell_module_name finds for some cell identifier count.
std::vector<CellModule> cell_modules_of(const std::string& prefix);

}  // namespace kelvador::platform

#endif
