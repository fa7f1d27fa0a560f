// record_buffer.h: the text of one DEM logical record, built field by field
// in the number forms the DEM format prescribes.
#ifndef KELVADOR_DEM_RECORD_BUFFER_H
#define KELVADOR_DEM_RECORD_BUFFER_H

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvador::dem::detail {

class RecordBuffer {
 public:
  RecordBuffer() { text_.reserve(1024); }

  // "%-*s": the text left-justified and blank-padded to width.
  void append_text(std::string_view text, std::size_t width);
  // "%6ld" / "%6d" (or "%*d" with another width): right-justified, wider
  // when it must be.
  void append_integer(long long value, std::size_t width = 6);
  // "%6d" of an elevation, which the -9999 clamp keeps within 6 columns.
  void append_elevation(std::int16_t value);
  // "%24.15e" with exactly three exponent digits.
  void append_real(double value);
  // "%12.5e" with exactly three exponent digits.
  void append_short_real(double value);
  void append_blank() { text_ += ' '; }

  const std::string& text() const { return text_; }
  // A real that was not finite was written as 0.0.
  bool non_finite_seen() const { return non_finite_seen_; }
  void clear() {
    text_.clear();
    non_finite_seen_ = false;
  }

 private:
  void append_scientific(double value, int precision, std::size_t width);

  std::string text_;
  bool non_finite_seen_ = false;
};

}  // namespace kelvador::dem::detail

#endif
