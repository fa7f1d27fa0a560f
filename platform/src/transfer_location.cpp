#include "platform/transfer_location.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "folder_listing.h"
#include "held_transfers.h"
#include "name_case.h"
#include "platform/path_names.h"

namespace kelvador::platform {

bool name_exists(const std::string& name) {
  std::error_code ignored;
  return std::filesystem::exists(name, ignored);
}

namespace {

namespace fs = std::filesystem;
using detail::HeldTransfer;

constexpr std::string_view identification_suffix = "IDEN.DDF";
constexpr std::string_view catalog_suffix = "CATD.DDF";
// A module's file name ends in its four-character code and .DDF.
constexpr std::size_t module_suffix_length = 8;

LocateOutcome found_at(std::string prefix) {
  LocateOutcome outcome;
  outcome.found = true;
  outcome.location.prefix = std::move(prefix);
  return outcome;
}

LocateOutcome not_found(std::string reason) {
  LocateOutcome outcome;
  outcome.reason = std::move(reason);
  return outcome;
}

// What holds transfers: a folder, or an archive unpacked into one.
struct Holder {
  // "the folder ../two", "the archive two.tar.gz", "the current folder".
  std::string words;
  // What a transfer's base name follows, after a slash, to name it inside
  // the holder ("../two", "two.tar.gz"; empty for the current folder).
  std::string path;
};

std::string shown(const std::string& base) { return base.empty() ? "(no base name)" : base; }

// Whether no other of transfers has the base name of this one.
bool base_is_unique(const HeldTransfer& transfer, const std::vector<HeldTransfer>& transfers) {
  const auto same_base = [&transfer](const HeldTransfer& t) { return t.base == transfer.base; };
  return std::count_if(transfers.begin(), transfers.end(), same_base) == 1;
}

// The transfers by their base names, or by their paths where two share one.
std::string listed(const std::vector<HeldTransfer>& transfers) {
  const bool by_base = std::all_of(transfers.begin(), transfers.end(), [&transfers](const HeldTransfer& t) {
    return base_is_unique(t, transfers);
  });
  std::string text;
  for (const HeldTransfer& transfer : transfers) {
    if (!text.empty()) text += ", ";
    text += shown(by_base ? transfer.base : transfer.path);
  }
  return text;
}

// How to name the first of transfers inside the holder: by its base name
// alone when no other has it, else by its path.
std::string naming_example(const Holder& holder, const std::vector<HeldTransfer>& transfers) {
  const HeldTransfer& first = transfers.front();
  return inside(holder.path, base_is_unique(first, transfers) ? first.base : first.path);
}

std::string several_transfers(const Holder& holder, const std::vector<HeldTransfer>& transfers) {
  return holder.words + " holds more than one transfer (" + listed(transfers) +
         "): name one of them after its path, as " + naming_example(holder, transfers);
}

// The one transfer of folder (in it, or with below one level down).
LocateOutcome only_transfer_in(const std::string& folder, const Holder& holder, bool below) {
  const std::vector<HeldTransfer> transfers = below ? detail::transfers_of(folder) : detail::transfers_at(folder);
  if (transfers.empty())
    return not_found(holder.words + " holds no transfer (no file ending in IDEN.DDF" +
                     (below ? ", in it or in a folder in it)" : ")"));
  if (transfers.size() > 1) return not_found(several_transfers(holder, transfers));
  return found_at(inside(folder, transfers.front().path));
}

// The transfer named base among those of folder. Found, or none (the
// reason empty), or several of that name.
LocateOutcome transfer_named(const std::string& folder, const Holder& holder, const std::string& base) {
  const std::vector<HeldTransfer> named = detail::transfers_named(folder, base);
  if (named.size() == 1) return found_at(inside(folder, named.front().path));
  if (named.empty()) return not_found("");
  return not_found(holder.words + " holds more than one transfer " + shown(base) + " (" + listed(named) +
                   "): name one of them by its folder, as " + inside(holder.path, named.front().path));
}

// What the holder holds, for a reason that names none of its transfers;
// subject is what the words say it of (the holder, or "it").
std::string held_instead(const std::string& folder, const Holder& holder, const std::string& subject) {
  const std::vector<HeldTransfer> transfers = detail::transfers_of(folder);
  if (transfers.empty()) return "";
  if (transfers.size() == 1)
    return subject + " holds the transfer " + shown(transfers.front().base) + ": name it as " +
           naming_example(holder, transfers);
  return subject + " holds the transfers " + listed(transfers) + ": name one of them as " +
         naming_example(holder, transfers);
}

LocateOutcome from_module_file(const std::string& base) {
  const std::string prefix = base.substr(0, base.size() - module_suffix_length);
  if (name_exists(found_module_name(prefix, identification_suffix))) return found_at(prefix);
  const bool catalog = detail::ends_with_any_case(base, catalog_suffix);
  return not_found((catalog ? "the catalog " : "the module ") + base + " has no identification module " + prefix +
                   std::string(identification_suffix) + " beside it");
}

// The transfer of an archive: its only one, or the one of base name
// wanted when that is not empty.
LocateOutcome from_archive(const std::string& archive, const ArchiveLimits& limits, const std::string& wanted) {
  LocateOutcome outcome;
  std::unique_ptr<TemporaryFolder> folder = TemporaryFolder::make(outcome.reason);
  if (!folder || !unpack_modules(archive, *folder, limits, outcome.reason)) return outcome;
  const Holder holder{"the archive " + archive, archive};
  if (wanted.empty()) {
    outcome = only_transfer_in(folder->path(), holder, false);
  } else {
    outcome = transfer_named(folder->path(), holder, wanted);
    if (!outcome.found && outcome.reason.empty()) {
      const std::string instead = held_instead(folder->path(), holder, "it");
      outcome.reason = holder.words + " holds no transfer " + shown(wanted) + (instead.empty() ? "" : "; " + instead);
    }
  }
  if (outcome.found) outcome.location.unpacked = std::move(folder);
  return outcome;
}

// The sentence that lists every name tried, for a name that exists but
// leads to no transfer.
std::string nothing_there(const std::string& base) {
  return "cannot find the transfer " + base + ": neither " + base + std::string(identification_suffix) + " nor " +
         base + detail::lower_case(identification_suffix) + " exists, and " + base +
         " is no catalog (a file ending in CATD.DDF), folder or archive (.tar.gz, .tgz, .tar, .zip)";
}

// A base that names nothing: a transfer inside the archive or folder its
// path leads to (two.tar.gz/1107, dems/1107), or no such file or folder.
LocateOutcome from_path_inside(const std::string& base, const ArchiveLimits& limits) {
  const std::size_t slash = base.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "" : base.substr(0, slash == 0 ? 1 : slash);
  const std::string name = file_name_of(base);
  if (detail::is_regular_file(parent) && is_archive_name(parent)) return from_archive(parent, limits, name);
  const std::string folder = parent.empty() ? "." : parent;
  const std::string missing = "no such file or folder: " + base;
  if (!detail::is_folder(folder)) return not_found(missing + " (there is no folder " + parent + ")");
  const Holder holder{parent.empty() ? "the current folder" : "the folder " + parent, parent};
  LocateOutcome named = transfer_named(folder, holder, name);
  if (named.found || !named.reason.empty()) return named;
  const std::string instead = held_instead(folder, holder, holder.words);
  return not_found(instead.empty() ? missing : missing + "; " + instead);
}

}  // namespace

std::string found_module_name(const std::string& prefix, std::string_view suffix) {
  std::string name = prefix + std::string(suffix);
  if (name_exists(name)) return name;
  std::string lower = prefix + detail::lower_case(suffix);
  return name_exists(lower) ? lower : name;
}

std::string found_cell_module_name(const std::string& prefix, std::string_view cell_id) {
  const std::string as_given = "CE" + std::string(cell_id) + ".DDF";
  for (const std::string& id : {std::string(cell_id), detail::upper_case(cell_id), detail::lower_case(cell_id)}) {
    std::string name = found_module_name(prefix, "CE" + id + ".DDF");
    if (name_exists(name)) return name;
  }
  return prefix + as_given;
}

LocateOutcome locate_transfer(const std::string& base, const ArchiveLimits& limits) {
  if (name_exists(base + std::string(identification_suffix)) ||
      name_exists(base + detail::lower_case(identification_suffix)))
    return found_at(base);
  std::error_code error;
  const fs::file_status status = fs::status(base, error);
  const bool file = fs::is_regular_file(status);
  if (file && base.size() >= module_suffix_length && detail::ends_with_any_case(base, ".DDF"))
    return from_module_file(base);
  if (fs::is_directory(status)) return only_transfer_in(base, Holder{"the folder " + base, base}, true);
  if (file && is_archive_name(base)) return from_archive(base, limits, "");
  if (status.type() == fs::file_type::not_found && !base.empty()) return from_path_inside(base, limits);
  return not_found(nothing_there(base));
}

}  // namespace kelvador::platform
