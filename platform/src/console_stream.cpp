#include "platform/console_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelvador::platform {

namespace {

// Whether two descriptors lead to one file, pipe or terminal.
bool same_file(int a, int b) {
  struct stat first {};
  struct stat second {};
  if (a < 0 || b < 0 || ::fstat(a, &first) != 0 || ::fstat(b, &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::unique_ptr<ConsoleStream> ConsoleStream::open(int descriptor) {
  struct stat file {};
  if (::fstat(descriptor, &file) != 0) return nullptr;
  auto console = std::make_unique<ConsoleStream>(Made{descriptor});
  // The C library's own choice for standard output: lines on a terminal,
  // else blocks of the file's size, BUFSIZ at most.
  const bool terminal = S_ISCHR(file.st_mode) && ::isatty(descriptor) == 1;
  const auto block = static_cast<std::size_t>(file.st_blksize);
  console->buffer_.resize(block > 0 && block < BUFSIZ ? block : BUFSIZ);
  const cookie_io_functions_t calls{nullptr, &ConsoleStream::write_out, nullptr, nullptr};
  console->stream_ = ::fopencookie(console.get(), "w", calls);
  if (console->stream_ == nullptr) return nullptr;
  std::setvbuf(console->stream_, console->buffer_.data(), terminal ? _IOLBF : _IOFBF, console->buffer_.size());
  return console;
}

ConsoleStream::~ConsoleStream() {
  if (stream_ != nullptr) std::fclose(stream_);
}

ssize_t ConsoleStream::write_out(void* cookie, const char* bytes, std::size_t size) {
  auto* console = static_cast<ConsoleStream*>(cookie);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(console->descriptor_, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put == 0) errno = EIO;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  if (done > 0) console->last_ = bytes[done - 1];
  // Fewer bytes than given: the stream notes an error, errno says which.
  return static_cast<ssize_t>(done);
}

void ConsoleStream::end_line_before(std::FILE* errors) {
  std::fflush(stream_);
  if (last_ == '\n' || !same_file(descriptor_, ::fileno(errors))) return;
  std::fputc('\n', errors);
  std::fflush(errors);
  last_ = '\n';
}

}  // namespace kelvador::platform
