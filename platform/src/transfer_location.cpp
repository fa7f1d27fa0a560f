#include "platform/transfer_location.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include "name_case.h"

namespace kelvador::platform {

bool name_exists(const std::string& name) {
  std::error_code ignored;
  return std::filesystem::exists(name, ignored);
}

namespace {

namespace fs = std::filesystem;

constexpr std::string_view identification_suffix = "IDEN.DDF";
constexpr std::string_view catalog_suffix = "CATD.DDF";

struct FolderCloser {
  void operator()(DIR* listing) const noexcept { ::closedir(listing); }
};

// name inside folder, with one slash between them.
std::string inside(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + '/' + name;
}

bool is_regular_file(const std::string& path) {
  struct stat file {};
  return ::stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
}

// The base names of the transfers in folder, one per file ending in
// IDEN.DDF (any case), sorted. (The system's listing, not the standard
// library's: memory refused there ends the program instead of throwing.)
std::vector<std::string> transfers_in(const std::string& folder) {
  std::vector<std::string> names;
  errno = 0;
  const std::unique_ptr<DIR, FolderCloser> listing(::opendir(folder.c_str()));
  if (!listing && errno == ENOMEM) throw std::bad_alloc();
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string name = entry->d_name;
    if (!detail::ends_with_any_case(name, identification_suffix) || !is_regular_file(inside(folder, name))) continue;
    names.push_back(name.substr(0, name.size() - identification_suffix.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name.empty() ? "(no base name)" : name;
  }
  return text;
}

// The one transfer of a folder; what holds it is named in the reasons.
LocateOutcome only_transfer_in(const std::string& folder, const std::string& holder) {
  LocateOutcome outcome;
  const std::vector<std::string> transfers = transfers_in(folder);
  if (transfers.empty()) {
    outcome.reason = holder + " holds no transfer (no file ending in IDEN.DDF)";
  } else if (transfers.size() > 1) {
    outcome.reason = holder + " holds more than one transfer (" + joined(transfers) + "); name one of them";
  } else {
    outcome.found = true;
    outcome.location.prefix = inside(folder, transfers.front());
  }
  return outcome;
}

LocateOutcome from_catalog(const std::string& base) {
  LocateOutcome outcome;
  const std::string prefix = base.substr(0, base.size() - catalog_suffix.size());
  if (name_exists(found_module_name(prefix, identification_suffix))) {
    outcome.found = true;
    outcome.location.prefix = prefix;
  } else {
    outcome.reason = "the catalog " + base + " has no identification module " + prefix +
                     std::string(identification_suffix) + " beside it";
  }
  return outcome;
}

LocateOutcome from_archive(const std::string& base, const ArchiveLimits& limits) {
  LocateOutcome outcome;
  std::unique_ptr<TemporaryFolder> folder = TemporaryFolder::make(outcome.reason);
  if (!folder || !unpack_modules(base, *folder, limits, outcome.reason)) return outcome;
  outcome = only_transfer_in(folder->path(), "the archive " + base);
  if (outcome.found) outcome.location.unpacked = std::move(folder);
  return outcome;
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
  LocateOutcome outcome;
  if (name_exists(base + detail::lower_case(identification_suffix))) {
    outcome.found = true;
    outcome.location.prefix = base;
    return outcome;
  }
  std::error_code error;
  const fs::file_status status = fs::status(base, error);
  if (fs::is_regular_file(status) && detail::ends_with_any_case(base, catalog_suffix)) return from_catalog(base);
  if (fs::is_directory(status)) return only_transfer_in(base, "the folder " + base);
  if (fs::is_regular_file(status) && is_archive_name(base)) return from_archive(base, limits);
  outcome.reason = "cannot find the transfer " + base + ": neither " + base + std::string(identification_suffix) +
                   " nor " + base + detail::lower_case(identification_suffix) + " exists, and " + base +
                   " is no catalog (a file ending in CATD.DDF), folder or archive (.tar.gz, .tgz, .tar, .zip)";
  return outcome;
}

}  // namespace kelvador::platform
