// console_stream.h: the console as a stream that remembers the last byte
// it wrote, so that a line on standard error, where both go to one file
// or terminal (2>&1), can begin on a line of its own.
#ifndef KELVADOR_PLATFORM_CONSOLE_STREAM_H
#define KELVADOR_PLATFORM_CONSOLE_STREAM_H

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace kelvador::platform {

// A stream onto a descriptor that remembers its last byte written.
class ConsoleStream {
  // Only open() has a descriptor to hand the constructor.
  struct Made {
    int descriptor;
  };

 public:
  // A stream onto descriptor, buffered as the C library buffers standard
  // output there (by lines on a terminal, else in blocks); null, with
  // nothing opened, when none can be made.
  static std::unique_ptr<ConsoleStream> open(int descriptor);
  explicit ConsoleStream(Made made) : descriptor_(made.descriptor) {}
  // Closes the stream (what it holds written out); the descriptor stays.
  ~ConsoleStream();
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

  // The stream.
  std::FILE* get() const { return stream_; }

  // Before a line goes to errors: writes out what the stream holds, and
  // where errors goes to the same file (a terminal or pipe too) and the
  // last byte written there was the console's and no line end, puts a line
  // end on errors first, so that the line begins on its own.
  void end_line_before(std::FILE* errors);

 private:
  static ssize_t write_out(void* cookie, const char* bytes, std::size_t size);

  int descriptor_;
  // The last byte the descriptor took; a line end before any.
  char last_ = '\n';
  std::vector<char> buffer_;
  std::FILE* stream_ = nullptr;
};

}  // namespace kelvador::platform

#endif
