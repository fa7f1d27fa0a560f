// faults.cpp: preloaded into a program under test (LD_PRELOAD) to make its
// reads, writes, seeks or allocations fail on purpose, as a failing disk or
// a full machine would. Every file the program opens with fopen or fdopen
// is handed back as a stream whose reads, writes and seeks pass through
// here; read, write, pread, pwrite and lseek called directly pass too.
//
// KELVADOR_FAULT=alloc-above:N  every allocation of N bytes or more fails.
// KELVADOR_FAULT=read:N         the N-th read fails (EIO), the others work;
//                write:N, seek:N, alloc:N likewise (writes fail with ENOSPC,
//                allocations with ENOMEM), thread:N (the N-th thread cannot
//                be started: EAGAIN).
// KELVADOR_FAULT=no-exchange    renameat2 cannot exchange two names (EINVAL),
//                               as on a file system that lacks it.
// KELVADOR_FAULT_COUNTS=PATH    at exit, "reads writes seeks allocations"
//                               counted, written to PATH.
// KELVADOR_FAULT_THREADS=PATH   each thread the program starts adds a line to
//                               PATH as it starts: "blocked" when every
//                               signal is blocked in it, else "open".
//
// Standard input, output and error are not counted: their streams are not
// opened here, and reads and writes of descriptors 0 to 2 (the program's
// console writes to descriptor 1 itself) pass uncounted.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
// glibc's own allocator, which the replacements below hand on to.
void* __libc_malloc(std::size_t size);  // NOLINT(bugprone-reserved-identifier)
void* __libc_calloc(std::size_t count, std::size_t size);  // NOLINT(bugprone-reserved-identifier)
void* __libc_realloc(void* block, std::size_t size);  // NOLINT(bugprone-reserved-identifier)
void __libc_free(void* block);  // NOLINT(bugprone-reserved-identifier)
}

namespace {

enum Operation { read_op, write_op, seek_op, alloc_op, thread_op, operation_count };

struct FaultPlan {
  std::size_t allocation_limit = 0;  // 0: none
  int failing = operation_count;     // the operation that fails, if any
  unsigned long long nth = 0;
  bool no_exchange = false;
};

// Parsed once, without allocating (the allocator itself asks).
const FaultPlan& plan() {
  static const FaultPlan parsed = [] {
    FaultPlan p;
    const char* fault = std::getenv("KELVADOR_FAULT");
    if (fault == nullptr) return p;
    const char* names[] = {"read:", "write:", "seek:", "alloc:", "thread:"};
    for (int op = read_op; op < operation_count; ++op) {
      const std::size_t length = std::strlen(names[op]);
      if (std::strncmp(fault, names[op], length) != 0) continue;
      p.failing = op;
      p.nth = std::strtoull(fault + length, nullptr, 10);
    }
    p.no_exchange = std::strcmp(fault, "no-exchange") == 0;
    const char above[] = "alloc-above:";
    if (std::strncmp(fault, above, sizeof above - 1) == 0)
      p.allocation_limit = static_cast<std::size_t>(std::strtoull(fault + sizeof above - 1, nullptr, 10));
    return p;
  }();
  return parsed;
}

// Atomic: the program may read in a second thread.
std::array<std::atomic<unsigned long long>, operation_count> counts{};

// Counts one operation; true when it is the one that must fail.
bool fails(Operation op) {
  const unsigned long long n = counts[op].fetch_add(1) + 1;
  return plan().failing == op && n == plan().nth;
}

bool refused_allocation(std::size_t size) {
  const std::size_t limit = plan().allocation_limit;
  if (fails(alloc_op) || (limit != 0 && size >= limit)) {
    errno = ENOMEM;
    return true;
  }
  return false;
}

// The next definition of name after this library's: libc's, or that of a
// sanitizer runtime.
template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

using ReadFn = ssize_t (*)(int, void*, std::size_t);
using WriteFn = ssize_t (*)(int, const void*, std::size_t);
using PreadFn = ssize_t (*)(int, void*, std::size_t, off_t);
using PwriteFn = ssize_t (*)(int, const void*, std::size_t, off_t);
using LseekFn = off_t (*)(int, off_t, int);
using FdopenFn = std::FILE* (*)(int, const char*);
using FilenoFn = int (*)(std::FILE*);
using ThreadStartFn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
using Renameat2Fn = int (*)(int, const char*, int, const char*, unsigned int);

ssize_t real_read(int fd, void* into, std::size_t count) {
  static const auto fn = next<ReadFn>("read");
  return fn(fd, into, count);
}
ssize_t real_write(int fd, const void* from, std::size_t count) {
  static const auto fn = next<WriteFn>("write");
  return fn(fd, from, count);
}
off_t real_lseek(int fd, off_t offset, int whence) {
  static const auto fn = next<LseekFn>("lseek");
  return fn(fd, offset, whence);
}

// The streams handed out, with the descriptor each one reads and writes.
struct Wrapped {
  std::FILE* stream = nullptr;
  int descriptor = -1;
};
std::array<Wrapped, 256> wrapped{};

Wrapped* slot_of(const std::FILE* stream) {
  for (Wrapped& w : wrapped)
    if (w.stream == stream) return &w;
  return nullptr;
}

Wrapped* free_slot() {
  for (Wrapped& w : wrapped)
    if (w.descriptor < 0) return &w;
  return nullptr;
}

ssize_t cookie_read(void* cookie, char* into, std::size_t count) {
  if (fails(read_op)) {
    errno = EIO;
    return -1;
  }
  return real_read(static_cast<Wrapped*>(cookie)->descriptor, into, count);
}

ssize_t cookie_write(void* cookie, const char* from, std::size_t count) {
  if (fails(write_op)) {
    errno = ENOSPC;
    return -1;
  }
  return real_write(static_cast<Wrapped*>(cookie)->descriptor, from, count);
}

int cookie_seek(void* cookie, off64_t* offset, int whence) {
  if (fails(seek_op)) {
    errno = EIO;
    return -1;
  }
  const off_t at = real_lseek(static_cast<Wrapped*>(cookie)->descriptor, static_cast<off_t>(*offset), whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int cookie_close(void* cookie) {
  auto* w = static_cast<Wrapped*>(cookie);
  const int descriptor = w->descriptor;
  *w = Wrapped{};
  return ::close(descriptor);
}

// A stream over descriptor whose operations pass through the counters; the
// system's own stream when no slot is free.
std::FILE* wrap(int descriptor, const char* mode) {
  Wrapped* w = free_slot();
  if (w == nullptr) return next<FdopenFn>("fdopen")(descriptor, mode);
  w->descriptor = descriptor;
  const cookie_io_functions_t functions = {cookie_read, cookie_write, cookie_seek, cookie_close};
  w->stream = ::fopencookie(w, mode, functions);
  if (w->stream == nullptr) *w = Wrapped{};
  return w->stream;
}

// open(2) flags for an fopen mode.
int open_flags(const char* mode) {
  int flags = 0;
  const bool update = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r': flags = update ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return -1;
  }
  if (std::strchr(mode, 'x') != nullptr) flags |= O_EXCL;
  if (std::strchr(mode, 'e') != nullptr) flags |= O_CLOEXEC;
  return flags;
}

// Writes the counts to the file KELVADOR_FAULT_COUNTS names, at exit.
struct CountReport {
  CountReport(const CountReport&) = delete;
  CountReport& operator=(const CountReport&) = delete;
  CountReport() = default;
  ~CountReport() {
    const char* path = std::getenv("KELVADOR_FAULT_COUNTS");
    if (path == nullptr) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char text[128];
    const int length = std::snprintf(text, sizeof text, "%llu %llu %llu %llu\n", counts[read_op].load(),
                                     counts[write_op].load(), counts[seek_op].load(), counts[alloc_op].load());
    if (length > 0) real_write(fd, text, static_cast<std::size_t>(length));
    ::close(fd);
  }
};
const CountReport report;

// The standard descriptors, which no fault is aimed at.
bool is_standard(int fd) { return fd >= 0 && fd <= 2; }

// A thread's start routine and its argument, for note_thread_mask.
struct StartedThread {
  void* (*start)(void*);
  void* argument;
  const char* notes;  // the file KELVADOR_FAULT_THREADS names
};

// Appends to the file KELVADOR_FAULT_THREADS names whether every signal
// is blocked in the thread just started, then runs its routine.
void* note_thread_mask(void* started) {
  const StartedThread thread = *static_cast<StartedThread*>(started);
  __libc_free(started);
  // System calls and plain arithmetic only: under ThreadSanitizer this runs
  // before the thread is known to it, and its interceptors would fail.
  std::uint64_t mask = 0;
  ::syscall(SYS_rt_sigprocmask, SIG_BLOCK, nullptr, &mask, sizeof mask);
  bool all = true;
  for (int signal_number = 1; signal_number <= 64; ++signal_number) {
    // SIGKILL and SIGSTOP cannot be blocked, and the C library keeps two
    // real-time signals of its own out of every mask.
    if (signal_number == SIGKILL || signal_number == SIGSTOP || (signal_number > SIGSYS && signal_number < SIGRTMIN))
      continue;
    all = all && ((mask >> (signal_number - 1)) & 1u) != 0;
  }
  const auto fd = ::syscall(SYS_openat, AT_FDCWD, thread.notes, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd >= 0) {
    static constexpr char blocked[] = "blocked\n";
    static constexpr char open[] = "open\n";
    if (all) ::syscall(SYS_write, fd, blocked, sizeof blocked - 1);
    else ::syscall(SYS_write, fd, open, sizeof open - 1);
    ::syscall(SYS_close, fd);
  }
  return thread.start(thread.argument);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return refused_allocation(size) ? nullptr : __libc_malloc(size); }

void* calloc(std::size_t count, std::size_t size) {
  const std::size_t total = count * size;
  if (size != 0 && total / size != count) return __libc_calloc(count, size);
  return refused_allocation(total) ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) { return refused_allocation(size) ? nullptr : __libc_realloc(block, size); }

std::FILE* fopen(const char* name, const char* mode) {
  const int flags = open_flags(mode);
  if (flags < 0) {
    errno = EINVAL;
    return nullptr;
  }
  const int descriptor = ::open(name, flags, 0666);
  if (descriptor < 0) return nullptr;
  std::FILE* stream = wrap(descriptor, mode);
  if (stream == nullptr) ::close(descriptor);
  return stream;
}

std::FILE* fopen64(const char* name, const char* mode) { return fopen(name, mode); }

std::FILE* fdopen(int descriptor, const char* mode) { return wrap(descriptor, mode); }

int fileno(std::FILE* stream) {
  if (const Wrapped* w = stream != nullptr ? slot_of(stream) : nullptr) return w->descriptor;
  static const auto fn = next<FilenoFn>("fileno");
  return fn(stream);
}

ssize_t read(int fd, void* into, std::size_t count) {
  if (is_standard(fd)) return real_read(fd, into, count);
  if (fails(read_op)) {
    errno = EIO;
    return -1;
  }
  return real_read(fd, into, count);
}

ssize_t write(int fd, const void* from, std::size_t count) {
  if (is_standard(fd)) return real_write(fd, from, count);
  if (fails(write_op)) {
    errno = ENOSPC;
    return -1;
  }
  return real_write(fd, from, count);
}

ssize_t pread(int fd, void* into, std::size_t count, off_t offset) {
  if (fails(read_op)) {
    errno = EIO;
    return -1;
  }
  static const auto fn = next<PreadFn>("pread");
  return fn(fd, into, count, offset);
}

ssize_t pread64(int fd, void* into, std::size_t count, off_t offset) { return pread(fd, into, count, offset); }

ssize_t pwrite(int fd, const void* from, std::size_t count, off_t offset) {
  if (fails(write_op)) {
    errno = ENOSPC;
    return -1;
  }
  static const auto fn = next<PwriteFn>("pwrite");
  return fn(fd, from, count, offset);
}

ssize_t pwrite64(int fd, const void* from, std::size_t count, off_t offset) {
  return pwrite(fd, from, count, offset);
}

off_t lseek(int fd, off_t offset, int whence) {
  if (fails(seek_op)) {
    errno = EIO;
    return -1;
  }
  return real_lseek(fd, offset, whence);
}

off_t lseek64(int fd, off_t offset, int whence) { return lseek(fd, offset, whence); }

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument) {
  if (fails(thread_op)) return EAGAIN;
  static const auto fn = next<ThreadStartFn>("pthread_create");
  const char* notes = std::getenv("KELVADOR_FAULT_THREADS");
  if (notes == nullptr) return fn(thread, attributes, start, argument);
  auto* started = static_cast<StartedThread*>(__libc_malloc(sizeof(StartedThread)));
  if (started == nullptr) return EAGAIN;
  *started = StartedThread{start, argument, notes};
  const int error = fn(thread, attributes, note_thread_mask, started);
  if (error != 0) __libc_free(started);
  return error;
}

int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned int flags) {
  if (plan().no_exchange && (flags & RENAME_EXCHANGE) != 0) {
    errno = EINVAL;
    return -1;
  }
  static const auto fn = next<Renameat2Fn>("renameat2");
  return fn(from_folder, from, to_folder, to, flags);
}

}  // extern "C"
