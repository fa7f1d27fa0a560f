// transfer_location.h: where the modules of the transfer a user named lie,
// and under which names: the base name as given, the same names in lower
// case, the path of the transfer's catalog, its folder, or an archive.
#ifndef KELVADOR_PLATFORM_TRANSFER_LOCATION_H
#define KELVADOR_PLATFORM_TRANSFER_LOCATION_H

#include <memory>
#include <string>
#include <string_view>

#include "platform/temporary_folder.h"
#include "platform/transfer_archive.h"

namespace kelvador::platform {

// Where a transfer's modules lie.
struct TransferLocation {
  // What every module's file suffix follows: the base name as given, or a
  // path that ends in the transfer's base name.
  std::string prefix;
  // The unpacked modules, when the base name was an archive.
  std::unique_ptr<TemporaryFolder> unpacked;
};

// Whether anything stands at name, after its links.
bool name_exists(const std::string& name);

// The name of the module with this file suffix ("IDEN.DDF"): the first of
// prefix + suffix and prefix + the suffix in lower case that exists, else
// prefix + suffix.
std::string found_module_name(const std::string& prefix, std::string_view suffix);

// The cell module's name: "CE" + cell_id + ".DDF" as found_module_name
// finds it, then with the identifier's letters in upper and in lower case.
std::string found_cell_module_name(const std::string& prefix, std::string_view cell_id);

// What looking for a transfer gave: found, or the reason nothing was.
struct LocateOutcome {
  bool found = false;
  TransferLocation location;
  std::string reason;
};

// The transfer that base names, when base + "IDEN.DDF" cannot be opened:
// base + "iden.ddf"; a base that is a file ending in CATD.DDF (any case)
// names the base name before it; a folder holding exactly one transfer
// (one file ending in IDEN.DDF, any case) names that transfer; an archive
// holding exactly one is unpacked first.
LocateOutcome locate_transfer(const std::string& base, const ArchiveLimits& limits);

}  // namespace kelvador::platform

#endif
