/*
 * Picks which cell module of a transfer a batch converts, given the prefix its file names follow.
 * A single module is taken at once; only when there are several is LDEF read, and the names it
 * gives are matched against the modules found. Each outcome comes back as a CellIdChosen, whose
 * text holds either the line about the chosen module or the reason for no choice.
 */
#include "batch_cell_id.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "batch_names.h"
#include "cell_id_advice.h"
#include "joined_words.h"
#include "platform/cell_modules.h"
#include "platform/file_handle.h"
#include "platform/path_names.h"
#include "platform/transfer_location.h"
#include "sdts/module_readers.h"

namespace kelvador::program {

namespace {

// The cell modules LDEF names, read without a word on any console.
std::vector<std::string> named_by_layer(const std::string& prefix) {
  // The reader needs a console to write on, so it gets one that discards everything. If that
  // cannot be opened, the empty list is reported by among_several like an LDEF that names nothing.
  const platform::FileHandle sink(std::fopen("/dev/null", "w"));
  if (!sink) return {};
  sdts::FailureRecord ignored;
  sdts::ReaderContext context{
      .module_name = [&prefix](std::string_view suffix) { return platform::found_module_name(prefix, suffix); },
      .cell_module_name = {},
      .absent_module_reason = {},
      .console = sink.get(),
      .dem = nullptr,
      .failures = ignored,
      .host_byte_order = 0,
  };
  return sdts::layer_cell_modules(context);
}

// Whether LDEF's name of a cell module ("CEL0") is module's.
bool names_module(const std::string& name, const platform::CellModule& module) {
  // Both sides are folded to lower case, so "CEL0" in LDEF matches a module whose cell id is "l0".
  return name_key(name) == name_key("CE" + module.cell_id);
}

std::string listed(const std::vector<platform::CellModule>& modules) {
  std::vector<std::string> files;
  files.reserve(modules.size());
  for (const platform::CellModule& module : modules) files.push_back(module.file_name);
  return joined(files, "and");
}

std::string chosen_line(const platform::CellModule& module) {
  return "the cell module " + module.file_name + " (cell id " + module.cell_id + ")";
}

// Of several cell modules, the one LDEF names, or why there is none.
CellIdChosen among_several(const std::string& prefix, const std::vector<platform::CellModule>& modules) {
  const std::vector<std::string> names = named_by_layer(prefix);
  // The pointers lead into modules, which the caller keeps. Walking the modules and not LDEF's
  // names counts a module once even when LDEF repeats its name.
  std::vector<const platform::CellModule*> named;
  for (const platform::CellModule& module : modules)
    if (std::any_of(names.begin(), names.end(), [&module](const std::string& n) { return names_module(n, module); }))
      named.push_back(&module);
  const std::string transfer = "the transfer " + platform::file_name_of(prefix) + " has the cell modules " +
                               listed(modules);
  if (named.size() == 1)
    return {true, named.front()->cell_id, chosen_line(*named.front()) + ", the one its LDEF names, of " + listed(modules)};
  // An empty names has to be tested first, since named is then empty too and would give the less
  // exact reason.
  const std::string says = names.empty() ? "its LDEF names none (or cannot be read)"
                           : named.empty() ? "its LDEF names none of them"
                                           : "its LDEF names more than one of them";
  return {false, "", transfer + " and " + says + ": convert it alone, with the cell id of the one you want"};
}

}  // namespace

CellIdChosen batch_cell_id(const std::string& prefix) {
  const std::vector<platform::CellModule> modules = platform::cell_modules_of(prefix);
  // LDEF is not consulted here, so a lone module is chosen even when LDEF names another.
  if (modules.size() == 1) return {true, modules.front().cell_id, chosen_line(modules.front())};
  if (modules.size() > 1) return among_several(prefix, modules);
  platform::TransferLocation location;
  location.prefix = prefix;
  return {false, "", cell_id_advice(location)};
}

}  // namespace kelvador::program
