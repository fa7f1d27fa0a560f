// field_encoder.h: the bytes of one data field, made value by value in the
// layout its description gives, so that the reading cuts the same values
// out of them again. Private to iso8211/.
#ifndef KELVADOR_ISO8211_FIELD_ENCODER_H
#define KELVADOR_ISO8211_FIELD_ENCODER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ddf_records.h"

namespace kelvador::iso8211::detail {

// What the reading must hand out again of the values written, in order.
struct ExpectedValues {
  std::string bytes;
  std::vector<std::pair<std::size_t, std::size_t>> values;  // offset in bytes, length

  void add(std::string_view value) {
    values.emplace_back(bytes.size(), value.size());
    bytes += value;
  }
  std::string_view at(std::size_t index) const {
    return std::string_view(bytes).substr(values[index].first, values[index].second);
  }
  void clear() {
    bytes.clear();
    values.clear();
  }
};

// One field being written. Its values go to the end of out as they come;
// finish ends the field.
class FieldEncoder {
 public:
  // Starts a field of description.
  void start(const FieldDescription& description);

  // Appends value to out and what the reading must give back of it to
  // expected; false when its place cannot hold it or the reading would cut
  // it otherwise.
  bool add(std::string_view value, std::string& out, ExpectedValues& expected);

  // Ends the field in out; false when it holds no value or its array
  // descriptor is incomplete.
  bool finish(std::string& out);

 private:
  enum class Way { whole, units, formatted };
  enum class Last { none, delimited, fixed, short_fixed, binary };

  bool add_dimension(std::string_view value, std::string& out, ExpectedValues& expected);
  bool add_unit(std::string_view value, std::string& out);
  bool add_formatted(std::string_view value, std::string& out);
  bool add_fixed(std::string_view value, std::int32_t width, std::string& out);
  bool add_delimited(std::string_view value, char delimiter, std::string& out);
  bool add_bits(std::string_view value, std::int32_t bits, std::string& out);
  bool add_self_length(std::string_view value, std::string& out);
  void flush_bits(std::string& out);

  const FieldDescription* description_ = nullptr;
  Way way_ = Way::units;
  // -1: the number of dimensions of an array descriptor carried in the
  // data comes next; then the extents still to come.
  std::int64_t dimensions_left_ = 0;
  std::int64_t values_ = 0;
  // The format walk, as the reading runs it over the same tree.
  DdfFile walk_;
  unsigned char bit_byte_ = 0;
  int bit_fill_ = 0;
  Last last_ = Last::none;
  std::size_t delimiter_at_ = 0;
};

}  // namespace kelvador::iso8211::detail

#endif
