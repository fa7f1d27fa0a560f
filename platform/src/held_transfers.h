// held_transfers.h: the transfers a folder holds, in it or one folder
// further down (as archives unpacked by hand often leave them).
#ifndef KELVADOR_PLATFORM_HELD_TRANSFERS_H
#define KELVADOR_PLATFORM_HELD_TRANSFERS_H

#include <string>
#include <vector>

namespace kelvador::platform::detail {

// A transfer in a folder: the path its modules' suffixes follow, from the
// folder ("1107", or "sub/1107" one level down), and its base name.
struct HeldTransfer {
  std::string path;
  std::string base;
};

// The transfers in folder itself, one per regular file whose name ends in
// IDEN.DDF (any case), sorted by path.
std::vector<HeldTransfer> transfers_at(const std::string& folder);

// The transfers in the folders that folder holds, sorted by path.
std::vector<HeldTransfer> transfers_below(const std::string& folder);

// transfers_at, or transfers_below when folder itself holds none.
std::vector<HeldTransfer> transfers_of(const std::string& folder);

// The transfers of folder, in it and one level down, whose base name is
// base, sorted by path.
std::vector<HeldTransfer> transfers_named(const std::string& folder, const std::string& base);

}  // namespace kelvador::platform::detail

#endif
