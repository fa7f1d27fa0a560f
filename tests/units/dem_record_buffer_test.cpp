// The number forms of DEM records: reals with three exponent digits,
// blank-filled integers, padded text.
#include "dem/src/record_buffer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dem/src/elevation_text.h"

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

// The C library's text of format ("%24.15e" or "%12.5e"), its exponent
// widened to three digits where it has two: the reference for the reals.
std::string library_real(double value, const char* format, std::size_t width) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  std::string real(text);
  real.erase(0, real.find_first_not_of(' '));
  const std::size_t exponent = real.find('e') + 2;
  if (real.size() - exponent < 3) real.insert(exponent, 3 - (real.size() - exponent), '0');
  if (real.size() < width) real.insert(0, width - real.size(), ' ');
  return real;
}

double from_bits(std::uint64_t bits) {
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Values where a formatter could go astray: ties at the last digit of
// either precision, the signs of zero, denormals, the ends of the range,
// values that round up into the next power of ten, and powers of ten.
std::vector<double> awkward_reals() {
  std::vector<double> values = {
      0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 1234565.0, 1234575.0, -1234565.0, 9.765625e-4, 0x1p-24, 0x1p-10,
      1234567890123456.5, 1234567890123457.5, 4503599627370495.5, -4503599627370497.0, 9007199254740993.0,
      DBL_TRUE_MIN, -DBL_TRUE_MIN, 2.5e-320, DBL_MIN, std::nextafter(DBL_MIN, 0.0), -DBL_MIN, DBL_MAX, -DBL_MAX,
      9.9999999999999999e99, 9.999995e99, 9.9999949999e99, 9.9999999999999999e-100, 999999.5, 9999995.0,
      500000.5, 4291050.0, 30.0, 10.0, 1.0, -9999.0, 32767.0, -32767.0, 675789.821559, 1.0 / 3.0,
  };
  for (int exponent = -324; exponent <= 308; ++exponent) {
    const double power = std::pow(10.0, exponent);
    const double above = std::nextafter(power, std::numeric_limits<double>::infinity());
    for (double value : {power, std::nextafter(power, 0.0), above, 5.0 * power, 2.5 * power}) {
      if (!std::isfinite(value)) continue;
      values.push_back(value);
      values.push_back(-value);
    }
  }
  return values;
}

// Random finite bit patterns, whole numbers, halves and the coordinates of
// profiles on grids of whole and of fractional cells.
std::vector<double> random_reals() {
  std::mt19937_64 random(17);
  std::vector<double> values;
  while (values.size() < 60000) {
    const double value = from_bits(random());
    if (std::isfinite(value)) values.push_back(value);
  }
  for (int i = 0; i < 20000; ++i) {
    const auto whole = static_cast<double>(static_cast<std::int64_t>(random() % 20000000000ull) - 10000000000ll);
    values.push_back(whole);
    values.push_back(whole + 0.5);
    values.push_back((whole + 0.5) * std::pow(10.0, static_cast<int>(random() % 40) - 20));
    values.push_back(static_cast<double>(random() % 7000) * 30.0 + 500010.0);
    values.push_back(static_cast<double>(random() % 7000) * 0.3333333333 + 4291050.7);
  }
  return values;
}

TEST(RecordBuffer, RealsAreTheCLibrarysTextsWithThreeExponentDigits) {
  for (const std::vector<double>& values : {awkward_reals(), random_reals()}) {
    for (double value : values) {
      RecordBuffer real;
      real.append_real(value);
      ASSERT_EQ(real.text(), library_real(value, "%24.15e", 24)) << std::hexfloat << value;
      RecordBuffer short_real;
      short_real.append_short_real(value);
      ASSERT_EQ(short_real.text(), library_real(value, "%12.5e", 12)) << std::hexfloat << value;
    }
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

// The profile writer's texts of all 65536 cell values: "%6d" of the
// elevation (codes below the void elevation written as it), two blanks.
TEST(RecordBuffer, ElevationTextsAreThoseOfEveryCellValue) {
  const ElevationText* texts = elevation_texts();
  for (std::int32_t value = -32768; value <= 32767; ++value) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "%6d  ", value < -9999 ? -9999 : value);
    const ElevationText& text = texts[value + 32768];
    ASSERT_EQ(std::string(text.characters, sizeof text.characters), expected);
    RecordBuffer record;
    record.append_elevation(static_cast<std::int16_t>(value < -9999 ? -9999 : value));
    ASSERT_EQ(record.text() + "  ", expected);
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
