/*
 * Reads go through one helper that reports an error number instead of throwing, so one caller can
 * turn a failure into an empty text and the other into an exception. The string_view form of
 * writing does the work for the span form. Files are opened in binary mode, so CR LF pairs and
 * zero bytes pass unchanged.
 */
#include "support/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace test_support {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void fail(int error, const char* what, const std::filesystem::path& path) {
  throw std::system_error(error, std::generic_category(), std::string(what) + ' ' + path.string());
}

// The whole file into bytes; 0, or the system's error number (and what
// failed) when it cannot be read.
int read_whole(const std::filesystem::path& path, std::string& bytes, const char*& what) {
  bytes.clear();
  what = "cannot open";
  const File file(std::fopen(path.c_str(), "rb"));
  if (!file) return errno;
  char block[65536];
  for (;;) {
    const std::size_t got = std::fread(block, 1, sizeof block, file.get());
    bytes.append(block, got);
    // A short count means either the end or an error, told apart after the loop. A file of exactly
    // 65536 bytes takes a second read, which gets 0.
    if (got < sizeof block) break;
  }
  what = "cannot read";
  // EIO stands in for an errno of 0, which the callers would take for success.
  return std::ferror(file.get()) != 0 ? (errno != 0 ? errno : EIO) : 0;
}

}  // namespace

std::string read_file(const std::filesystem::path& path) {
  std::string bytes;
  const char* what = nullptr;
  if (read_whole(path, bytes, what) != 0) return "";
  return bytes;
}

std::string read_existing_file(const std::filesystem::path& path) {
  std::string bytes;
  const char* what = nullptr;
  if (const int error = read_whole(path, bytes, what); error != 0) fail(error, what, path);
  return bytes;
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) fail(errno, "cannot create", path);
  // An empty view may hold a null pointer, so fwrite is skipped; opening with "wb" has already
  // emptied the file.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    fail(errno, "cannot write", path);
  // Buffered bytes may be written only now, so closing can fail too. release() keeps the deleter
  // from closing the file again.
  if (std::fclose(file.release()) != 0) fail(errno, "cannot write", path);
}

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // Reading an object's bytes through char is always allowed.
  write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::span<const std::uint8_t> as_bytes(const std::string& text) {
  // Reading a char object's bytes through unsigned char is always allowed.
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace test_support
