// record_framing.h: the leader and directory in front of a record's field
// area, for the DDR and data records alike. Private to iso8211/.
#ifndef KELVADOR_ISO8211_RECORD_FRAMING_H
#define KELVADOR_ISO8211_RECORD_FRAMING_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvador::iso8211::detail {

// One directory entry: the field's tag and the length of its bytes.
struct FramedField {
  std::string_view tag;
  std::size_t length = 0;
};

// The leader's parts that are not lengths or positions. head is leader
// positions 5 to 11, ext_charset positions 17 to 19; a size of 0 is chosen
// as small as the fields allow.
struct FrameShape {
  std::string_view head;
  std::string_view ext_charset;
  std::int32_t length_size = 0;
  std::int32_t position_size = 0;
  char reserved_digit = '0';
  std::int32_t tag_size = 0;
};

// out becomes leader, directory (positions counted from the field area's
// start, one field after the other) and area. A record longer than its
// five digits can say gets the length 0, which the reading works out from
// the directory. False when a tag is not tag_size long, a number does not
// fit its size or the base address its five digits.
bool frame_record(const std::vector<FramedField>& fields, std::string_view area, const FrameShape& shape,
                  std::string& out);

}  // namespace kelvador::iso8211::detail

#endif
