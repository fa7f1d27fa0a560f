/*
 * Builds the text that tells a user which cell id to give for a transfer. cell_id_advice() looks
 * up the transfer's cell modules and words its answer by whether there are none, one or several;
 * absent_cell_module_reason() puts the refused id in front of that same advice.
 */
#include "cell_id_advice.h"

#include <vector>

#include "joined_words.h"
#include "platform/cell_modules.h"
#include "platform/path_names.h"

namespace kelvador::program {

std::string cell_id_advice(const platform::TransferLocation& location) {
  const std::string base = platform::file_name_of(location.prefix);
  const std::vector<platform::CellModule> modules = platform::cell_modules_of(location.prefix);
  const std::string transfer = "the transfer " + (base.empty() ? std::string("(no base name)") : base);
  if (modules.empty())
    return transfer + " has no cell module (no file " + base + "CE??.DDF beside its " +
           platform::file_name_of(platform::found_module_name(location.prefix, "IDEN.DDF")) +
           "): its cells are missing, and no cell id converts it";
  if (modules.size() == 1)
    return transfer + " has the cell module " + modules.front().file_name + ": give the cell id " +
           modules.front().cell_id;
  // Filled in step, so the ids stand in the order of their files. The files are joined with "and"
  // because all are there, the ids with "or" because one is to be given.
  std::vector<std::string> files;
  std::vector<std::string> ids;
  for (const platform::CellModule& module : modules) {
    files.push_back(module.file_name);
    ids.push_back(module.cell_id);
  }
  return transfer + " has the cell modules " + joined(files, "and") + ": give the cell id " + joined(ids, "or");
}

std::string absent_cell_module_reason(const platform::TransferLocation& location, const std::string& cell_id,
                                      const std::string& module_name) {
  // Only the last component of module_name is shown, so it may be a whole path.
  return "the cell id \"" + cell_id + "\" names no cell module (there is no " + platform::file_name_of(module_name) +
         "); " + cell_id_advice(location);
}

}  // namespace kelvador::program
