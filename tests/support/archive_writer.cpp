/*
 * Builds test archives in two ways: through libarchive from a list of members, or by hand as raw
 * tar bytes whose header may declare a false size. On the first path a writer gets its format,
 * opens the file, takes each member as a header with optional data, and is closed. On the second,
 * tar_member makes the blocks and write_gzip compresses them unchanged. Errors from libarchive
 * become exceptions, and owning pointers free the writer and entry on the way out.
 */
#include "support/archive_writer.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "support/file_bytes.h"

namespace archive_writer {
namespace {

// Freeing also closes a writer still open, but the result is dropped here. The functions below
// therefore close explicitly and check that.
struct WriterCloser {
  void operator()(archive* writer) const noexcept { archive_write_free(writer); }
};
struct EntryCloser {
  void operator()(archive_entry* entry) const noexcept { archive_entry_free(entry); }
};

// Anything but ARCHIVE_OK throws, warnings included.
void check(archive* writer, int result) {
  if (result != ARCHIVE_OK) throw std::runtime_error(std::string("libarchive: ") + archive_error_string(writer));
}

// Must run before the file is opened, since libarchive takes format and filters only on a new
// writer.
void set_format(archive* writer, Format format) {
  if (format == Format::zip) {
    check(writer, archive_write_set_format_zip(writer));
    return;
  }
  // Writes plain ustar headers and adds pax records only for what ustar cannot hold.
  check(writer, archive_write_set_format_pax_restricted(writer));
  if (format == Format::tar_gz) check(writer, archive_write_add_filter_gzip(writer));
}

void write_member(archive* writer, const Member& member) {
  std::unique_ptr<archive_entry, EntryCloser> entry(archive_entry_new());
  archive_entry_set_pathname(entry.get(), member.name.c_str());
  archive_entry_set_perm(entry.get(), 0644);
  switch (member.kind) {
    case Kind::file:
      archive_entry_set_filetype(entry.get(), AE_IFREG);
      // A tar header stores the size ahead of the data, so it has to be known before the header is
      // written.
      archive_entry_set_size(entry.get(), static_cast<la_int64_t>(member.data.size()));
      break;
    case Kind::symbolic_link:
      archive_entry_set_filetype(entry.get(), AE_IFLNK);
      archive_entry_set_symlink(entry.get(), member.link.c_str());
      break;
    case Kind::hard_link:
      // A hard link is a regular entry with a link target, and it carries no data.
      archive_entry_set_filetype(entry.get(), AE_IFREG);
      archive_entry_set_hardlink(entry.get(), member.link.c_str());
      break;
    case Kind::folder:
      archive_entry_set_filetype(entry.get(), AE_IFDIR);
      archive_entry_set_perm(entry.get(), 0755);
      break;
    case Kind::fifo:
      archive_entry_set_filetype(entry.get(), AE_IFIFO);
      break;
    case Kind::character_device:
      archive_entry_set_filetype(entry.get(), AE_IFCHR);
      // The device numbers are only recorded in the header; no device is made on this machine.
      archive_entry_set_rdevmajor(entry.get(), 1);
      archive_entry_set_rdevminor(entry.get(), 3);
      break;
  }
  check(writer, archive_write_header(writer, entry.get()));
  if (member.kind == Kind::file && !member.data.empty()) {
    // Success returns a byte count, which check() would take for an error, so only negative
    // results count as failure.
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

Member of_kind(std::string name, Kind kind) { return {std::move(name), "", kind, ""}; }

std::string tar_member(const std::string& name, unsigned long long size, const std::string& data) {
  std::string header(512, '\0');
  // Replaces as many bytes as it inserts, so the header stays 512 bytes long and later offsets
  // hold.
  const auto put = [&header](std::size_t at, const std::string& text) { header.replace(at, text.size(), text); };
  // Fills from the right, three bits a digit, keeping leading zeros: 10 in four digits gives
  // "0012".
  const auto octal = [](unsigned long long value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0 && value != 0; --i, value >>= 3)
      text[static_cast<std::size_t>(i)] = static_cast<char>('0' + (value & 7));
    return text;
  };
  // At most 99 bytes, so that the 100-byte name field ends in a NUL.
  put(0, name.substr(0, 99));
  put(100, "0000644");
  put(108, "0000000");
  put(116, "0000000");
  // The declared size, deliberately independent of data.size().
  put(124, octal(size, 11));
  put(136, "00000000000");
  // The checksum is defined with its own field read as eight spaces, so they must be in place
  // before the sum.
  put(148, "        ");
  header[156] = '0';
  // Two literals, because "\000" in one would be read as a single octal escape. The length is
  // given since the text contains a NUL.
  put(257, std::string("ustar\0" "00", 8));
  unsigned sum = 0;
  // Unsigned, so that name bytes above 127 add to the sum instead of lowering it.
  for (const char c : header) sum += static_cast<unsigned char>(c);
  put(148, octal(sum, 6) + std::string(1, '\0') + " ");
  // 10 bytes of data get 502 of padding, and 0 or 512 get none. No end-of-archive blocks follow,
  // so results can be joined.
  return header + data + std::string((512 - data.size() % 512) % 512, '\0');
}

void write_gzip(const std::filesystem::path& path, const std::string& bytes) {
  std::unique_ptr<archive, WriterCloser> writer(archive_write_new());
  // The raw format stores the bytes of one regular entry and no header, so the name set below does
  // not reach the file.
  check(writer.get(), archive_write_set_format_raw(writer.get()));
  check(writer.get(), archive_write_add_filter_gzip(writer.get()));
  check(writer.get(), archive_write_open_filename(writer.get(), path.c_str()));
  std::unique_ptr<archive_entry, EntryCloser> entry(archive_entry_new());
  archive_entry_set_pathname(entry.get(), "data");
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  check(writer.get(), archive_write_header(writer.get(), entry.get()));
  if (archive_write_data(writer.get(), bytes.data(), bytes.size()) < 0)
    throw std::runtime_error(std::string("libarchive: ") + archive_error_string(writer.get()));
  // Closing flushes the last compressed bytes, so a late write error shows up here.
  check(writer.get(), archive_write_close(writer.get()));
}

void write(const std::filesystem::path& path, Format format, const std::vector<Member>& members) {
  std::unique_ptr<archive, WriterCloser> writer(archive_write_new());
  set_format(writer.get(), format);
  check(writer.get(), archive_write_open_filename(writer.get(), path.c_str()));
  // Order and repeated names are kept, which lets a test store two modules of one name.
  for (const Member& member : members) write_member(writer.get(), member);
  check(writer.get(), archive_write_close(writer.get()));
}

std::vector<Member> members_of(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<Member> members;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    members.push_back(file(prefix + entry.path().filename().string(), test_support::read_file(entry.path())));
  // Directory order is unspecified; sorting gives the same member order on every machine.
  std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.name < b.name; });
  return members;
}

}  // namespace archive_writer
