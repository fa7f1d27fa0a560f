// captured_stream.h: a stream that writes into memory, so a harness can
// read what a run wrote on its standard error.
#ifndef KELVADOR_FUZZ_CAPTURED_STREAM_H
#define KELVADOR_FUZZ_CAPTURED_STREAM_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace fuzz_inputs {

class CapturedStream {
 public:
  // Throws std::system_error when no such stream can be made.
  CapturedStream();
  ~CapturedStream();
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* stream() const { return stream_; }
  // Everything written so far.
  std::string text();

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_ = nullptr;
};

}  // namespace fuzz_inputs

#endif
