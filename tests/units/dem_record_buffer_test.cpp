// The number forms of DEM records: reals with three exponent digits,
// blank-filled integers, padded text.
#include "dem/src/record_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace kelvador::dem::detail;

namespace {

struct RealCase {
  double value;
  std::string real;
  std::string short_real;
};

TEST(RecordBuffer, RealsHaveThreeExponentDigitsAndRoundToNearest) {
  const RealCase cases[] = {
      {30.0, "  3.000000000000000e+001", "3.00000e+001"},
      {0.0, "  0.000000000000000e+000", "0.00000e+000"},
      {-9999.0, " -9.999000000000000e+003", "-9.99900e+003"},  // a negative short real widens
      {0.1, "  1.000000000000000e-001", "1.00000e-001"},
      {675789.821559, "  6.757898215589999e+005", "6.75790e+005"},  // nearest double, correctly rounded
      {1e100, "  1.000000000000000e+100", "1.00000e+100"},
      {-1.5e-300, " -1.500000000000000e-300", "-1.50000e-300"},
      {2.0 / 3.0, "  6.666666666666666e-001", "6.66667e-001"},
  };
  for (const RealCase& c : cases) {
    RecordBuffer real;
    real.append_real(c.value);
    EXPECT_EQ(real.text(), c.real);
    RecordBuffer short_real;
    short_real.append_short_real(c.value);
    EXPECT_EQ(short_real.text(), c.short_real);
    EXPECT_FALSE(real.non_finite_seen() || short_real.non_finite_seen());
  }
}

TEST(RecordBuffer, NonFiniteRealIsWrittenAsZeroAndNoted) {
  for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    RecordBuffer record;
    record.append_real(value);
    record.append_short_real(value);
    EXPECT_EQ(record.text(), "  0.000000000000000e+000" "0.00000e+000");
    EXPECT_TRUE(record.non_finite_seen());
    record.clear();
    EXPECT_FALSE(record.non_finite_seen());
  }
}

TEST(RecordBuffer, IntegersAreSixColumnsOrWiderAndTextIsPadded) {
  RecordBuffer record;
  for (long long value : {1LL, -9999LL, 32767LL, 999999LL, 1000000LL, -2147483648LL}) record.append_integer(value);
  EXPECT_EQ(record.text(), "     1 -9999 32767999999" "1000000" "-2147483648");
  RecordBuffer text;
  text.append_text("ABC", 6);
  text.append_text("TOO LONG", 3);
  EXPECT_EQ(text.text(), "ABC   TOO LONG");
}

}  // namespace
