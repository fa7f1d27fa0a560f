/*
 * Writes and reads whole files in binary mode, turning failures into exceptions that carry errno
 * and the path.
 */
#include "file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "file_handle.h"

namespace fuzz_inputs {
namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), std::string(what) + ' ' + path.string());
}

}  // namespace

void write_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  FileHandle file(std::fopen(path.c_str(), "wb"));
  if (!file) fail("cannot create", path);
  // An empty span may have a null data pointer, so it skips fwrite; the open has already left the
  // file empty.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) fail("cannot write", path);
  if (!close_checked(file)) fail("cannot write", path);
}

std::string read_bytes(const std::filesystem::path& path) {
  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) fail("cannot open", path);
  std::string bytes;
  char block[65536];
  for (;;) {
    const std::size_t got = std::fread(block, 1, sizeof block, file.get());
    bytes.append(block, got);
    // A short block means the end or an error, which ferror tells apart below. A file of exactly
    // 65536 bytes needs a second read, which gets 0.
    if (got < sizeof block) break;
  }
  if (std::ferror(file.get()) != 0) fail("cannot read", path);
  return bytes;
}

std::span<const std::uint8_t> as_bytes(const std::string& text) {
  // Reading a char object's bytes through unsigned char is always allowed.
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace fuzz_inputs
