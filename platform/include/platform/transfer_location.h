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

// The transfer that base names, in the first of these ways that leads to
// one: base + "IDEN.DDF" or base + "iden.ddf"; a base that is a module's
// file (any file ending in .DDF, any case: the catalog BASECATD.DDF, the
// cell module BASECEL0.DDF, ...) names the base name before its suffix; a
// folder names its one transfer, in it or, when it holds none itself, one
// folder further down; an archive names its one transfer, unpacked first.
// A base that names nothing may name a transfer inside the archive or the
// folder its path leads to (two.tar.gz/1107, dems/1107: the transfer of
// base name 1107 there, or one folder further down in a folder). The
// reason, when none is found, says what there is instead: the transfers
// of a folder or archive of several, or that no file or folder has the
// name given.
LocateOutcome locate_transfer(const std::string& base, const ArchiveLimits& limits);

}  // namespace kelvador::platform

#endif
