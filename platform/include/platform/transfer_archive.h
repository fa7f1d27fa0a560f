// transfer_archive.h: the modules of a transfer packed in an archive
// (.tar.gz, .tgz, .tar, .zip), unpacked into a private folder.
#ifndef KELVADOR_PLATFORM_TRANSFER_ARCHIVE_H
#define KELVADOR_PLATFORM_TRANSFER_ARCHIVE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/temporary_folder.h"

namespace kelvador::platform {

// How much an archive may unpack before the run stops, so that no archive
// fills the disk or keeps the run busy: a module's size, the bytes of all
// members (those passed over too), and the number of members.
struct ArchiveLimits {
  std::uint64_t largest_member = std::uint64_t{256} << 20;
  std::uint64_t largest_total = std::uint64_t{1} << 30;
  std::uint64_t most_members = 10000;
};

// True for a name ending in .tar.gz, .tgz, .tar or .zip, in any case.
bool is_archive_name(std::string_view name);

// The length of that ending of name (7 for ".tar.gz"), 0 when it has none.
std::size_t archive_suffix_length(std::string_view name);

// Writes every regular-file member whose name ends in .DDF (any case) into
// folder under its base name alone; other members are passed over. A .DDF
// member that is a link or no regular file, or whose name is absolute or
// steps up a folder (".."), refuses the whole archive, as do two members of
// one base name and an archive beyond the limits. False with the reason in
// reason.
bool unpack_modules(const std::string& archive, const TemporaryFolder& folder, const ArchiveLimits& limits,
                    std::string& reason);

}  // namespace kelvador::platform

#endif
