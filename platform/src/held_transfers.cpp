/*
 * Finds transfers by their identification files: 1107IDEN.DDF in a folder stands for the transfer
 * with base 1107. The matching is done in add_transfers, which transfers_at runs on the folder
 * itself and transfers_below on each folder directly inside it. The remaining two lookups build on
 * these results, one falling back from the first to the second, the other joining both and
 * filtering by base.
 */
#include "held_transfers.h"

#include <algorithm>
#include <string_view>

#include "folder_listing.h"
#include "name_case.h"
#include "platform/path_names.h"

namespace kelvador::platform::detail {

namespace {

constexpr std::string_view identification_suffix = "IDEN.DDF";

// The system lists names in no fixed order; sorting makes the result repeatable.
void sort_by_path(std::vector<HeldTransfer>& transfers) {
  std::sort(transfers.begin(), transfers.end(),
            [](const HeldTransfer& a, const HeldTransfer& b) { return a.path < b.path; });
}

// The transfers of folder, their paths starting with path_start.
void add_transfers(const std::string& folder, const std::string& path_start, std::vector<HeldTransfer>& transfers) {
  for (const std::string& name : names_in(folder)) {
    if (!ends_with_any_case(name, identification_suffix) || !is_regular_file(inside(folder, name))) continue;
    // Cutting off the eight suffix characters keeps the case of the rest: ab01iden.ddf gives ab01.
    // A file named just IDEN.DDF gives an empty base.
    std::string base = name.substr(0, name.size() - identification_suffix.size());
    transfers.push_back(HeldTransfer{path_start + base, base});
  }
}

}  // namespace

std::vector<HeldTransfer> transfers_at(const std::string& folder) {
  std::vector<HeldTransfer> transfers;
  add_transfers(folder, "", transfers);
  sort_by_path(transfers);
  return transfers;
}

std::vector<HeldTransfer> transfers_below(const std::string& folder) {
  std::vector<HeldTransfer> transfers;
  for (const std::string& name : names_in(folder)) {
    const std::string sub = inside(folder, name);
    // Links to folders count too. With name "sub", a file 1107IDEN.DDF in it gives the path
    // sub/1107.
    if (is_folder(sub)) add_transfers(sub, name + '/', transfers);
  }
  sort_by_path(transfers);
  return transfers;
}

std::vector<HeldTransfer> transfers_of(const std::string& folder) {
  std::vector<HeldTransfer> transfers = transfers_at(folder);
  return transfers.empty() ? transfers_below(folder) : transfers;
}

std::vector<HeldTransfer> transfers_named(const std::string& folder, const std::string& base) {
  std::vector<HeldTransfer> transfers = transfers_at(folder);
  const std::vector<HeldTransfer> below = transfers_below(folder);
  transfers.insert(transfers.end(), below.begin(), below.end());
  // The base must match exactly, case included, though the suffix was matched in any case.
  std::erase_if(transfers, [&base](const HeldTransfer& transfer) { return transfer.base != base; });
  return transfers;
}

}  // namespace kelvador::platform::detail
