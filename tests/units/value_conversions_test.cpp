// The conversions of subfield texts into TransferInfo values, and of store records.
#include "base/decimal_integer.h"

#include <gtest/gtest.h>

#include <string>

#include "sdts/src/text_values.h"

using namespace kelvador::base;

using namespace kelvador::sdts::detail;

namespace {

struct IntegerCase {
  std::string text;
  std::int32_t int32;
  std::int16_t int16;
};

TEST(DecimalConversions, IntegersReadSignAndDigitsAndWrap) {
  const IntegerCase cases[] = {
      {"-32767", -32767, -32767},
      {" \t-32767", -32767, -32767},  // leading blanks and tabs skipped
      {"+42", 42, 42},
      {"40000", 40000, -25536},  // only the low 16 bits remain for 16-bit values
      {"1701", 1701, 1701},
      {"12AB", 12, 12},  // digits up to the first other character
      {"", 0, 0},
      {"-", 0, 0},
      {"ABC", 0, 0},
      {"\n5", 0, 0},        // only blanks and tabs are skipped
      {"4294967297", 1, 1},  // wraps in 32 bits
      {"2147483648", -2147483647 - 1, 0},
      {std::string("7\0" "9", 3), 7, 7},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(decimal_int32(c.text), c.int32) << "text '" << c.text << "'";
    EXPECT_EQ(decimal_int16(c.text), c.int16) << "text '" << c.text << "'";
  }
}

TEST(DecimalConversions, RealsFollowStrtod) {
  EXPECT_EQ(decimal_real("666030.00000000"), 666030.0);
  EXPECT_EQ(decimal_real("  0.01xyz"), 0.01);
  EXPECT_EQ(decimal_real("-1.5E3"), -1500.0);
  EXPECT_EQ(decimal_real(""), 0.0);
  EXPECT_EQ(decimal_real(std::string("12\0" "34", 5)), 12.0);
}

TEST(DecimalConversions, TextCopyStopsAtByteZeroAndIsCut) {
  EXPECT_EQ(text_copy("ALANSON, MI-24000", 143), "ALANSON, MI-24000");
  EXPECT_EQ(text_copy(std::string("AB\0CD", 5), 143), "AB");
  EXPECT_EQ(text_copy("Universal Transverse Mercator", 13), "Universal Tra");
  EXPECT_EQ(text_copy("", 19), "");
}

}  // namespace
