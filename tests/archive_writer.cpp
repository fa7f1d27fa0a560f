/*
 * Builds archives on disk from members held in memory, using libarchive. Members come from the
 * small factory functions or from a folder's files, and write puts them out in the order given. A
 * failed libarchive step that is checked becomes a runtime_error, and the unique_ptr deleters free
 * the handles while it unwinds.
 */
#include "archive_writer.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "test_support.h"

namespace archive_writer {
namespace {

struct WriterCloser {
  void operator()(archive* writer) const noexcept { archive_write_free(writer); }
};
struct EntryCloser {
  void operator()(archive_entry* entry) const noexcept { archive_entry_free(entry); }
};

// Anything but ARCHIVE_OK throws, so a mere warning ends the writing too. The text is copied into
// the exception before unwinding frees the writer that owns it.
void check(archive* writer, int result) {
  if (result != ARCHIVE_OK) throw std::runtime_error(std::string("libarchive: ") + archive_error_string(writer));
}

void set_format(archive* writer, Format format) {
  if (format == Format::zip) {
    check(writer, archive_write_set_format_zip(writer));
    return;
  }
  check(writer, archive_write_set_format_pax_restricted(writer));
  // Gzip is a filter around the tar stream, so tar_gz is the same format as plain tar with this
  // one addition.
  if (format == Format::tar_gz) check(writer, archive_write_add_filter_gzip(writer));
}

void write_member(archive* writer, const Member& member) {
  std::unique_ptr<archive_entry, EntryCloser> entry(archive_entry_new());
  archive_entry_set_pathname(entry.get(), member.name.c_str());
  archive_entry_set_perm(entry.get(), 0644);
  switch (member.kind) {
    case Kind::file:
      archive_entry_set_filetype(entry.get(), AE_IFREG);
      // The header goes out before the data and carries the size, so it must be set by then.
      archive_entry_set_size(entry.get(), static_cast<la_int64_t>(member.data.size()));
      break;
    case Kind::symbolic_link:
      archive_entry_set_filetype(entry.get(), AE_IFLNK);
      archive_entry_set_symlink(entry.get(), member.link.c_str());
      break;
    case Kind::hard_link:
      // A hard link is marked as a regular file but has no data of its own, only the name of its
      // target.
      archive_entry_set_filetype(entry.get(), AE_IFREG);
      archive_entry_set_hardlink(entry.get(), member.link.c_str());
      break;
    case Kind::folder:
      archive_entry_set_filetype(entry.get(), AE_IFDIR);
      // Replaces the 0644 set above, since a folder needs execute bits to be entered.
      archive_entry_set_perm(entry.get(), 0755);
      break;
  }
  check(writer, archive_write_header(writer, entry.get()));
  if (member.kind == Kind::file && !member.data.empty()) {
    // Returns a byte count on success, which check would take for a failure; only a negative
    // result is an error.
    if (archive_write_data(writer, member.data.data(), member.data.size()) < 0)
      throw std::runtime_error(std::string("libarchive: ") + archive_error_string(writer));
  }
}

}  // namespace

Member file(std::string name, std::string data) { return {std::move(name), std::move(data), Kind::file, ""}; }

Member symbolic_link(std::string name, std::string target) {
  return {std::move(name), "", Kind::symbolic_link, std::move(target)};
}

Member hard_link(std::string name, std::string target) {
  return {std::move(name), "", Kind::hard_link, std::move(target)};
}

void write(const std::filesystem::path& path, Format format, const std::vector<Member>& members) {
  std::unique_ptr<archive, WriterCloser> writer(archive_write_new());
  set_format(writer.get(), format);
  check(writer.get(), archive_write_open_filename(writer.get(), path.c_str()));
  for (const Member& member : members) write_member(writer.get(), member);
  // Closing writes out what is still pending and can fail. The deleter ignores its result, so the
  // close is done and checked here.
  check(writer.get(), archive_write_close(writer.get()));
}

// The prefix is joined to the file name as it is, so a folder prefix must bring its own slash.
std::vector<Member> members_of(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<Member> members;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    members.push_back(file(prefix + entry.path().filename().string(), test_support::read_file(entry.path())));
  // directory_iterator promises no order; sorting by name gives the same member order on every
  // run.
  std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.name < b.name; });
  return members;
}

}  // namespace archive_writer
