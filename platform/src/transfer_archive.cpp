#include "platform/transfer_archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "archive_library.h"
#include "name_case.h"
#include "platform/path_names.h"

namespace kelvador::platform {

namespace {

using detail::ArchiveLibrary;

struct ArchiveCloser {
  const ArchiveLibrary* calls;
  void operator()(archive* reader) const noexcept { calls->read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveCloser>;

struct EntryCloser {
  const ArchiveLibrary* calls;
  void operator()(archive_entry* entry) const noexcept { calls->entry_free(entry); }
};
using ArchiveEntry = std::unique_ptr<archive_entry, EntryCloser>;

// libarchive's words for its last failure, where they say what it was: it
// has none for some damage (a gzip stream cut short in its trailer).
std::string archive_reason(const ArchiveLibrary& calls, archive* reader) {
  if (calls.error_number(reader) == ENOMEM) return "out of memory";
  const char* text = calls.error_string(reader);
  return text != nullptr && *text != '\0' ? text : "the archive is truncated or damaged";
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
  // Closes now; the system's error number when the close reports one,
  // else 0.
  int close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// What the archive has unpacked so far, against the limits.
struct Unpacking {
  const ArchiveLibrary& calls;
  const std::string& archive;
  const TemporaryFolder& folder;
  const ArchiveLimits& limits;
  std::string& reason;
  std::uint64_t total = 0;
  std::uint64_t members = 0;

  bool fail(std::string text) {
    reason = std::move(text);
    return false;
  }

  // Counts bytes of any member, module or not, against the total.
  bool count(std::uint64_t bytes) {
    total += bytes;
    if (total <= limits.largest_total) return true;
    return fail("the archive " + archive + " unpacks to more than " + std::to_string(limits.largest_total) +
                " bytes");
  }
};

// The bytes of one member as they are read, counted against the total: the
// size its header gives is counted before its data is read (a member passed
// over is unpacked as far as libarchive must to pass it, all of it in a
// compressed stream), and what the data holds beyond that as it comes.
struct MemberBytes {
  std::uint64_t counted = 0;
  std::uint64_t read = 0;

  bool add(std::uint64_t bytes, Unpacking& unpacking) {
    read += bytes;
    if (read <= counted) return true;
    const std::uint64_t beyond = read - counted;
    counted = read;
    return unpacking.count(beyond);
  }
};

// A member name that, written as it stands, would land outside the folder.
bool reaches_outside(std::string_view name) {
  if (name.empty() || name.front() == '/') return true;
  for (std::size_t start = 0; start <= name.size();) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

std::string member_too_large(const std::string& name, const Unpacking& unpacking) {
  return "the archive member " + name + " is larger than the " + std::to_string(unpacking.limits.largest_member) +
         " bytes a module may have";
}

// A member's bytes, with the size its header gives (if any) as the bytes
// to count before its data is read.
MemberBytes declared_bytes(const ArchiveLibrary& calls, archive_entry* entry) {
  MemberBytes bytes;
  if (calls.entry_size_is_set(entry) != 0 && calls.entry_size(entry) >= 0)
    bytes.counted = static_cast<std::uint64_t>(calls.entry_size(entry));
  return bytes;
}

// Writes all of data; 0, or the system's error number of the write that
// failed.
int write_all(int fd, const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t put = ::write(fd, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return EIO;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

// Reads the member's data, within the limits, into fd, or nowhere when fd
// is negative (a member that is no module and has no size in its header).
bool copy_member(archive* reader, int fd, const std::string& name, MemberBytes& bytes, Unpacking& unpacking) {
  std::array<char, 1 << 16> block{};
  for (;;) {
    const la_ssize_t got = unpacking.calls.read_data(reader, block.data(), block.size());
    if (got == 0) return true;
    if (got < 0)
      return unpacking.fail("cannot unpack " + name + " from " + unpacking.archive + ": " +
                            archive_reason(unpacking.calls, reader));
    if (!bytes.add(static_cast<std::uint64_t>(got), unpacking)) return false;
    if (fd < 0) continue;
    if (bytes.read > unpacking.limits.largest_member) return unpacking.fail(member_too_large(name, unpacking));
    if (const int error = write_all(fd, block.data(), static_cast<std::size_t>(got)); error != 0)
      return unpacking.fail("cannot write " + name + " into " + unpacking.folder.path() + ": " + std::strerror(error));
  }
}

// What a member that is no regular file is, for the reason that refuses it.
const char* member_kind(const ArchiveLibrary& calls, archive_entry* entry) {
  if (calls.entry_hardlink(entry) != nullptr) return "a link";
  switch (calls.entry_filetype(entry)) {
    case AE_IFLNK: return "a link";
    case AE_IFDIR: return "a folder";
    case AE_IFIFO: return "a FIFO";
    case AE_IFCHR: return "a character device";
    case AE_IFBLK: return "a block device";
    case AE_IFSOCK: return "a socket";
    default: return "not a regular file";
  }
}

// Writes one .DDF member into the folder under its base name.
bool unpack_member(archive* reader, archive_entry* entry, MemberBytes& bytes, Unpacking& unpacking) {
  const ArchiveLibrary& calls = unpacking.calls;
  const char* raw = calls.entry_pathname(entry);
  const std::string name = raw != nullptr ? raw : "";
  if (reaches_outside(name)) return unpacking.fail("the archive member " + name + " reaches outside its folder");
  if (calls.entry_filetype(entry) != AE_IFREG || calls.entry_hardlink(entry) != nullptr)
    return unpacking.fail("the archive member " + name + " is " + member_kind(calls, entry) + ", not a module");
  if (bytes.counted > unpacking.limits.largest_member) return unpacking.fail(member_too_large(name, unpacking));
  if (!unpacking.count(bytes.counted)) return false;
  const std::string module = file_name_of(name);
  const std::string path = unpacking.folder.file(module);
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) {
    if (errno == EEXIST) return unpacking.fail("the archive holds two modules named " + module);
    return unpacking.fail("cannot write " + path + ": " + std::strerror(errno));
  }
  if (!copy_member(reader, file.get(), name, bytes, unpacking)) return false;
  if (const int error = file.close(); error != 0)
    return unpacking.fail("cannot write " + path + ": " + std::strerror(error));
  return true;
}

// A member that is no module: passed over, its bytes counted.
bool pass_over_member(archive* reader, archive_entry* entry, MemberBytes& bytes, Unpacking& unpacking) {
  if (!unpacking.count(bytes.counted)) return false;
  // With its size known, libarchive passes over it by itself; without, the
  // data is read here, so that it counts as it comes.
  if (unpacking.calls.entry_size_is_set(entry) != 0) return true;
  const char* raw = unpacking.calls.entry_pathname(entry);
  return copy_member(reader, -1, raw != nullptr ? raw : "", bytes, unpacking);
}

bool is_module_member(const ArchiveLibrary& calls, archive_entry* entry) {
  const char* name = calls.entry_pathname(entry);
  return name != nullptr && detail::ends_with_any_case(file_name_of(name), ".DDF");
}

}  // namespace

bool is_archive_name(std::string_view name) { return archive_suffix_length(name) > 0; }

std::size_t archive_suffix_length(std::string_view name) {
  for (std::string_view ending : {".tar.gz", ".tgz", ".tar", ".zip"})
    if (detail::ends_with_any_case(name, ending)) return ending.size();
  return 0;
}

bool unpack_modules(const std::string& archive_name, const TemporaryFolder& folder, const ArchiveLimits& limits,
                    std::string& reason) {
  std::string why;
  const ArchiveLibrary* calls = detail::archive_library(why);
  if (calls == nullptr) {
    reason = "cannot read the archive " + archive_name + ": libarchive (" + detail::archive_library_name +
             ") cannot be loaded: " + why;
    return false;
  }
  Unpacking unpacking{*calls, archive_name, folder, limits, reason};
  ArchiveReader reader(calls->read_new(), ArchiveCloser{calls});
  // An entry of our own: the reader's own one may be missing when memory
  // ran out as the reader was made.
  ArchiveEntry entry(calls->entry_new(), EntryCloser{calls});
  if (!reader || !entry) return unpacking.fail("cannot read archives: out of memory");
  if (calls->read_support_filter_gzip(reader.get()) != ARCHIVE_OK ||
      calls->read_support_format_tar(reader.get()) != ARCHIVE_OK ||
      calls->read_support_format_zip(reader.get()) != ARCHIVE_OK ||
      calls->read_open_filename(reader.get(), archive_name.c_str(), 1 << 16) != ARCHIVE_OK)
    return unpacking.fail("cannot read the archive " + archive_name + ": " + archive_reason(*calls, reader.get()));
  for (;;) {
    const int next = calls->read_next_header2(reader.get(), entry.get());
    if (next == ARCHIVE_EOF) return true;
    if (next != ARCHIVE_OK && next != ARCHIVE_WARN)
      return unpacking.fail("cannot read the archive " + archive_name + ": " + archive_reason(*calls, reader.get()));
    if (++unpacking.members > limits.most_members)
      return unpacking.fail("the archive " + archive_name + " holds more than " + std::to_string(limits.most_members) +
                            " members");
    MemberBytes bytes = declared_bytes(*calls, entry.get());
    const bool taken = is_module_member(*calls, entry.get())
                           ? unpack_member(reader.get(), entry.get(), bytes, unpacking)
                           : pass_over_member(reader.get(), entry.get(), bytes, unpacking);
    if (!taken) return false;
  }
}

}  // namespace kelvador::platform
