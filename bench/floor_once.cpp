// floor_once: the file work a conversion cannot do without, and nothing
// else, for bench/run --floor: read the cell module, write a store of
// STORE_BYTES, read it back, write a DEM of DEM_BYTES, all in 1 MiB blocks.
//   floor_once CELLS STORE STORE_BYTES DEM DEM_BYTES
// The store is written over what is there, as the program writes its own.
// The DEM replaces the one of the last run, truncated, as the program's
// replaces its last DEM by a rename: either way the file system frees the
// old file's blocks, and that belongs to the floor of a repeated run.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/exit_codes.h"

namespace {

constexpr std::size_t block_size = std::size_t{1} << 20;

class Descriptor {
 public:
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (number_ >= 0) ::close(number_);
  }
  [[nodiscard]] int number() const { return number_; }

 private:
  int number_;
};

bool fail(const char* what, const char* name) {
  std::fprintf(stderr, "floor_once: %s %s: %s\n", what, name, std::strerror(errno));
  return false;
}

// Reads name block by block, to its end or to bytes, whichever comes first:
// a store left longer by an earlier, larger transfer is read only as far as
// this one's.
bool read_all(const char* name, std::uint64_t bytes, std::vector<char>& block) {
  const Descriptor file(::open(name, O_RDONLY | O_CLOEXEC));
  if (file.number() < 0) return fail("cannot open", name);
  while (bytes > 0) {
    const std::size_t size = bytes < block.size() ? static_cast<std::size_t>(bytes) : block.size();
    const ssize_t got = ::read(file.number(), block.data(), size);
    if (got < 0) return fail("cannot read", name);
    if (got == 0) break;
    bytes -= static_cast<std::uint64_t>(got);
  }
  return true;
}

bool write_all(const char* name, int flags, std::uint64_t bytes, const std::vector<char>& block) {
  const Descriptor file(::open(name, O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666));
  if (file.number() < 0) return fail("cannot create", name);
  while (bytes > 0) {
    const std::size_t size = bytes < block.size() ? static_cast<std::size_t>(bytes) : block.size();
    const ssize_t put = ::write(file.number(), block.data(), size);
    if (put <= 0) return fail("cannot write", name);
    bytes -= static_cast<std::uint64_t>(put);
  }
  return true;
}

bool parse_bytes(const char* text, std::uint64_t& bytes) {
  char* end = nullptr;
  errno = 0;
  bytes = std::strtoull(text, &end, 10);
  return errno == 0 && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t store_bytes = 0;
  std::uint64_t dem_bytes = 0;
  if (argc != 6 || !parse_bytes(argv[3], store_bytes) || !parse_bytes(argv[5], dem_bytes)) {
    std::fprintf(stderr, "usage: floor_once CELLS STORE STORE_BYTES DEM DEM_BYTES\n");
    return kelvador::base::exit_usage;
  }
  std::vector<char> block(block_size, '0');
  const bool done = read_all(argv[1], UINT64_MAX, block) && write_all(argv[2], 0, store_bytes, block) &&
                    read_all(argv[2], store_bytes, block) && write_all(argv[4], O_TRUNC, dem_bytes, block);
  return done ? kelvador::base::exit_success : kelvador::base::exit_failure;
}
