#include "fuzz/captured_stream.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace fuzz_inputs {

CapturedStream::CapturedStream() : stream_(::open_memstream(&buffer_, &size_)) {
  if (stream_ == nullptr) throw std::system_error(errno, std::generic_category(), "open_memstream");
}

CapturedStream::~CapturedStream() {
  // The buffer is the stream's until the stream is closed.
  std::fclose(stream_);
  std::free(buffer_);
}

std::string CapturedStream::text() {
  std::fflush(stream_);
  return buffer_ == nullptr ? std::string() : std::string(buffer_, size_);
}

}  // namespace fuzz_inputs
