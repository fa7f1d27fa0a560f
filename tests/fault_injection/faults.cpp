// faults.cpp: preloaded into a program under test (LD_PRELOAD) to make
// allocations fail on purpose, as a full or hostile machine would.
//
// KELVADOR_FAULT=alloc-above:N  every allocation of N bytes or more fails.
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

extern "C" {
// glibc's own allocator, which the replacements below hand on to.
void* __libc_malloc(std::size_t size);  // NOLINT(bugprone-reserved-identifier)
void* __libc_calloc(std::size_t count, std::size_t size);  // NOLINT(bugprone-reserved-identifier)
void* __libc_realloc(void* block, std::size_t size);  // NOLINT(bugprone-reserved-identifier)
}

namespace {

// 0: no limit.
std::size_t allocation_limit() {
  static const std::size_t limit = [] {
    const char* fault = std::getenv("KELVADOR_FAULT");
    const char prefix[] = "alloc-above:";
    if (fault == nullptr || std::strncmp(fault, prefix, sizeof prefix - 1) != 0) return std::size_t{0};
    return static_cast<std::size_t>(std::strtoull(fault + sizeof prefix - 1, nullptr, 10));
  }();
  return limit;
}

bool refused(std::size_t size) {
  const std::size_t limit = allocation_limit();
  if (limit == 0 || size < limit) return false;
  errno = ENOMEM;
  return true;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return refused(size) ? nullptr : __libc_malloc(size); }

void* calloc(std::size_t count, std::size_t size) {
  const std::size_t total = count * size;
  if (size != 0 && total / size != count) return __libc_calloc(count, size);
  return refused(total) ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) { return refused(size) ? nullptr : __libc_realloc(block, size); }

}  // extern "C"
