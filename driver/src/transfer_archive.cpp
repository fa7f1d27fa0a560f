/*
 * Unpacks the .DDF members of a tar, gzipped tar or zip archive into one flat temporary folder.
 * The archive is read once from front to back: each header is tested, other members are passed
 * over, and a module's data goes block by block into a new file. One Unpacking record travels
 * through these steps, carrying the limits, the running total and the caller's reason text. The
 * first failure ends the run, and files already written stay in the folder until its owner removes
 * it.
 */
#include "transfer_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "name_case.h"

namespace {

struct ArchiveCloser {
  void operator()(archive* reader) const noexcept { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveCloser>;

struct EntryCloser {
  void operator()(archive_entry* entry) const noexcept { archive_entry_free(entry); }
};
using ArchiveEntry = std::unique_ptr<archive_entry, EntryCloser>;

// libarchive's words for its last failure; it has none when memory ran out
// before it could keep them.
std::string archive_reason(archive* reader) {
  const char* text = archive_error_string(reader);
  return text != nullptr ? text : "out of memory";
}

// A file descriptor closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reports an error.
  bool close() {
    // The number is cleared before the close, so the destructor cannot close it a second time,
    // even when this close fails.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// What the archive has unpacked so far, against the limits.
struct Unpacking {
  // The references belong to the caller of unpack_modules, so this record must not outlive that
  // call; total runs on across members.
  const std::string& archive;
  const TemporaryFolder& folder;
  const ArchiveLimits& limits;
  std::uint64_t total = 0;
  std::string& reason;

  // Returns false so that a caller can store the reason and leave in one statement.
  bool fail(std::string text) {
    reason = std::move(text);
    return false;
  }
};

std::string_view base_name_of(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A member name that, written as it stands, would land outside the folder.
bool reaches_outside(std::string_view name) {
  if (name.empty() || name.front() == '/') return true;
  // Compares whole parts between slashes: "a/../b.DDF" is refused at its second part, while
  // "a..b.DDF" passes.
  for (std::size_t start = 0; start <= name.size();) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// Copies the member's data into fd, within the limits.
bool copy_member(archive* reader, int fd, const std::string& name, Unpacking& unpacking) {
  std::array<char, 1 << 16> block{};
  std::uint64_t written = 0;
  for (;;) {
    const la_ssize_t got = archive_read_data(reader, block.data(), block.size());
    if (got == 0) return true;
    if (got < 0)
      return unpacking.fail("cannot unpack " + name + " from " + unpacking.archive + ": " + archive_reason(reader));
    // Both limits are tested on the bytes really unpacked, and before the block is written, so the
    // block that crosses a limit never reaches the disk.
    written += static_cast<std::uint64_t>(got);
    unpacking.total += static_cast<std::uint64_t>(got);
    if (written > unpacking.limits.largest_member)
      return unpacking.fail("the archive member " + name + " is larger than the " +
                            std::to_string(unpacking.limits.largest_member) + " bytes a module may have");
    if (unpacking.total > unpacking.limits.largest_total)
      return unpacking.fail("the archive " + unpacking.archive + " unpacks to more than " +
                            std::to_string(unpacking.limits.largest_total) + " bytes of modules");
    // A write may take fewer bytes than asked, so the rest is offered again from done; an
    // interrupted write is simply repeated.
    for (la_ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(fd, block.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return unpacking.fail("cannot write " + name + " into " + unpacking.folder.path() + ": " +
                                          std::strerror(errno));
      done += put;
    }
  }
}

// Writes one .DDF member into the folder under its base name.
bool unpack_member(archive* reader, archive_entry* entry, Unpacking& unpacking) {
  const char* raw = archive_entry_pathname(entry);
  const std::string name = raw != nullptr ? raw : "";
  if (reaches_outside(name)) return unpacking.fail("the archive member " + name + " reaches outside its folder");
  // A hard link is asked for separately because its entry can carry the type of a regular file.
  if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) != nullptr)
    return unpacking.fail("the archive member " + name + " is a link, not a module");
  // A declared size allows refusal before a file is created. It may be absent, so copy_member
  // counts as well; the sign is tested before the cast, which would turn a negative size into a
  // huge one.
  if (archive_entry_size_is_set(entry) != 0 && archive_entry_size(entry) >= 0 &&
      static_cast<std::uint64_t>(archive_entry_size(entry)) > unpacking.limits.largest_member)
    return unpacking.fail("the archive member " + name + " is larger than the " +
                          std::to_string(unpacking.limits.largest_member) + " bytes a module may have");
  const std::string path = unpacking.folder.file(base_name_of(name));
  // Folders inside the archive are dropped, so "x/IDEN.DDF" and "y/IDEN.DDF" both become
  // "IDEN.DDF"; O_EXCL makes the second fail with EEXIST instead of overwriting the first.
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) {
    if (errno == EEXIST) return unpacking.fail("the archive holds two modules named " + std::string(base_name_of(name)));
    return unpacking.fail("cannot write " + path + ": " + std::strerror(errno));
  }
  if (!copy_member(reader, file.get(), name, unpacking)) return false;
  // Closed by hand because some write errors appear only at close, and the destructor would drop
  // them.
  if (!file.close()) return unpacking.fail("cannot write " + path + ": " + std::strerror(errno));
  return true;
}

bool is_module_member(archive_entry* entry) {
  const char* name = archive_entry_pathname(entry);
  return name != nullptr && ends_with_any_case(base_name_of(name), ".DDF");
}

}  // namespace

bool is_archive_name(std::string_view name) {
  for (std::string_view ending : {".tar.gz", ".tgz", ".tar", ".zip"})
    if (ends_with_any_case(name, ending)) return true;
  return false;
}

bool unpack_modules(const std::string& archive_name, const TemporaryFolder& folder, const ArchiveLimits& limits,
                    std::string& reason) {
  Unpacking unpacking{archive_name, folder, limits, 0, reason};
  ArchiveReader reader(archive_read_new());
  // An entry of our own: the reader's own one may be missing when memory
  // ran out as the reader was made.
  ArchiveEntry entry(archive_entry_new());
  if (!reader || !entry) return unpacking.fail("cannot read archives: out of memory");
  // The chain stops at the first call that is not ARCHIVE_OK, a warning included, so the reason
  // fetched below belongs to that call.
  if (archive_read_support_filter_gzip(reader.get()) != ARCHIVE_OK ||
      archive_read_support_format_tar(reader.get()) != ARCHIVE_OK ||
      archive_read_support_format_zip(reader.get()) != ARCHIVE_OK ||
      archive_read_open_filename(reader.get(), archive_name.c_str(), 1 << 16) != ARCHIVE_OK)
    return unpacking.fail("cannot read the archive " + archive_name + ": " + archive_reason(reader.get()));
  for (;;) {
    const int next = archive_read_next_header2(reader.get(), entry.get());
    // Reaching the end is success even if no member was a module; finding the needed ones is left
    // to the caller.
    if (next == ARCHIVE_EOF) return true;
    // After ARCHIVE_WARN the entry is still usable, so reading goes on.
    if (next != ARCHIVE_OK && next != ARCHIVE_WARN)
      return unpacking.fail("cannot read the archive " + archive_name + ": " + archive_reason(reader.get()));
    // The data of a passed-over member needs no reading here: the next header call skips it.
    if (is_module_member(entry.get()) && !unpack_member(reader.get(), entry.get(), unpacking)) return false;
  }
}
