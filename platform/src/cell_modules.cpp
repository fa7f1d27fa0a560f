#include "platform/cell_modules.h"

#include <algorithm>
#include <string_view>

#include "folder_listing.h"
#include "name_case.h"
#include "platform/path_names.h"

namespace kelvador::platform {

namespace {

constexpr std::size_t suffix_length = 8;  // "CEL0.DDF"

// The cell identifier in suffix ("CEL0.DDF", "cel0.ddf"), or nothing when
// no cell identifier opens a file of that suffix: "CE" and ".DDF" in upper
// case, or the whole suffix in lower case (the case names are tried in).
bool cell_id_in(std::string_view suffix, std::string& cell_id) {
  const std::string_view id = suffix.substr(2, 2);
  const bool upper = suffix.starts_with("CE") && suffix.ends_with(".DDF");
  const bool lower = suffix.starts_with("ce") && suffix.ends_with(".ddf") && detail::lower_case(id) == id;
  if (!upper && !lower) return false;
  cell_id = id;
  return true;
}

}  // namespace

std::vector<CellModule> cell_modules_of(const std::string& prefix) {
  const std::string base = file_name_of(prefix);
  const std::string folder = prefix.substr(0, prefix.size() - base.size());
  std::vector<CellModule> modules;
  for (std::string& name : detail::names_in(folder.empty() ? "." : folder)) {
    if (name.size() != base.size() + suffix_length || !name.starts_with(base)) continue;
    std::string cell_id;
    if (!cell_id_in(std::string_view(name).substr(base.size()), cell_id)) continue;
    if (!detail::is_regular_file(inside(folder, name))) continue;
    modules.push_back(CellModule{std::move(name), std::move(cell_id)});
  }
  std::sort(modules.begin(), modules.end(),
            [](const CellModule& a, const CellModule& b) { return a.file_name < b.file_name; });
  return modules;
}

}  // namespace kelvador::platform
