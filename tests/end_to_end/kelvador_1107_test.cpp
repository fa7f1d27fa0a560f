// The real USGS transfer 1107 (ALANSON, MI-24000), read in place from the
// shared data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/ddf_walk.h"
#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

const char* const cell_module = "sdts-dem/1107/1107CEL0.DDF";

struct Conversion1107 {
  test_support::RunResult result;
  std::string dem;
  std::string store;
};

// Runs the conversion once, at the first call, and lets the tests share its result. Each test
// calls REQUIRE_DATA first, because the run needs the transfer's files.
const Conversion1107& conversion() {
  static const Conversion1107 converted = [] {
    test_support::TempDir dir;
    Conversion1107 c;
    c.result = kelvador_fixture::run_kelvador(
        dir.path(), {(test_support::data_dir() / "sdts-dem/1107/1107").string(), "alanson", "L0"});
    // The outputs are copied into strings because dir goes out of scope at the return.
    c.dem = test_support::read_file(dir.path() / "alanson.dem");
    c.store = test_support::read_file(dir.path() / "random.fil");
    return c;
  }();
  return converted;
}

// Compares the whole console text, so a changed blank fails too. There is one star for each of the
// 339 columns, which at 80 to a row makes the 4.2 rows announced.
TEST(Kelvador1107, ConsoleShowsSummaryStarsAndReport) {
  REQUIRE_DATA(cell_module);
  const Conversion1107& c = conversion();
  EXPECT_EQ(c.result.exit_code, 0);
  EXPECT_EQ(kelvador_fixture::without_banner(c.result.out),
            "Summary of SDTS/DEM Data Files\n"
            "title = ALANSON, MI-24000  LAT::   45 22 30.0000 N LONG::  -84 45  0.0000 W SCALE:: 24000 \n"
            "date = 2001808 \n"
            "Range:  max= 345, min= 182, void= -32767, fill= -32766\n"
            "cell width:              30.000000\n"
            "cell height:             30.000000\n"
            "projection:              UTM\n"
            "zone:                    16\n"
            "Total rows = 472, total columns= 339 \n"
            "creating random access file \n"
            "writing output dem file \n"
            "total columns = 339, total rows =, 472\n"
            "it will take  4.2 rows of *'s to process this dem\n" +
                std::string(339, '*') +
                "\n    final output usgs dem:\n\n"
                " min:                  182\n"
                " max:                  345\n"
                " missing value:      -9999\n"
                " missing count:          0\n"
                " rows:                 472\n"
                " cols:                 339\n\n"
                "   Quad Boundary \n"
                "SW    666390.92   5026588.58\n"
                "NW    666023.80   5040475.33\n"
                "NE    675789.82   5040741.40\n"
                "SE    676178.56   5026854.67\n");
  // One 9-byte record for each cell: 472 * 339 * 9 = 1440072 bytes.
  EXPECT_EQ(c.store.size(), 472u * 339u * 9u);
}

// The transfer's cells as the ISO 8211 layer hands them out, row 1 first.
std::vector<int> transfer_cells() {
  std::vector<int> cells;
  const ddf_walk::Walk walk = ddf_walk::walk((test_support::data_dir() / cell_module).string());
  for (const ddf_walk::Value& value : walk.values) {
    // Keeps only the two-byte binary values, which are the elevations, and passes over the
    // module's other subfields.
    if (value.format.empty() || value.format[0] != 'B' || value.length != 2) continue;
    const long bits = std::strtol(value.value.c_str(), nullptr, 16);
    // The walk gives the bytes as hex digits, which strtol reads as unsigned; the cast to short
    // brings the sign back: 8001 is 32769, then -32767.
    cells.push_back(static_cast<int>(static_cast<short>(bits)));
  }
  return cells;
}

TEST(Kelvador1107, HeaderRecordCarriesTheTransfer) {
  REQUIRE_DATA(cell_module);
  const std::vector<std::string> records = kelvador_fixture::dem_records(conversion().dem);
  ASSERT_FALSE(records.empty());
  const std::string& header = records.front();
  std::string title = "ALANSON, MI-24000  LAT::   45 22 30.0000 N LONG::  -84 45  0.0000 W SCALE:: 24000  kelvador";
  title.resize(144, ' ');
  EXPECT_EQ(header.substr(0, 144), title);
  EXPECT_EQ(header.substr(144, 24), "     1     1     1    16");
  EXPECT_EQ(header.substr(528, 18), "     2     2     4");
  // Eight reals of 24 characters, x before y, for the corners SW, NW, NE and SE: the same ones the
  // console report shows rounded to two decimals.
  EXPECT_EQ(header.substr(546, 192),
            "  6.663909195300000e+005  5.026588577895000e+006  6.660237952940000e+005  5.040475329107000e+006"
            "  6.757898215589999e+005  5.040741400187000e+006  6.761785625810000e+005  5.026854665591000e+006");
  EXPECT_EQ(header.substr(738, 78),
            "  1.820000000000000e+002  3.450000000000000e+002  0.000000000000000e+000     0");
  // Three reals of 12 characters fill their width, so they run together without blanks: 30, 30 and
  // 1. Two integers of 6 follow.
  EXPECT_EQ(header.substr(816, 48), "3.00000e+0013.00000e+0011.00000e+000     1   339");
  // The fill around the quadrangle makes the voids: the percent counted
  // from the transfer's own cells. XREF says NGVD 29 and NAD27.
  const std::vector<int> cells = transfer_cells();
  ASSERT_EQ(cells.size(), 472u * 339u);
  // The transfer's void -32767 and fill -32766 both lie below -9999, so one comparison counts the
  // two.
  const auto voids = std::count_if(cells.begin(), cells.end(), [](int cell) { return cell <= -9999; });
  const long percent = std::lround(100.0 * static_cast<double>(voids) / static_cast<double>(cells.size()));
  // Pins the test's own count, so that a misreading of the cells is not blamed on the header.
  EXPECT_EQ(percent, 6);
  // The 2 and 1 that end " 2 2 1" are the codes for NGVD and NAS. With the percent and padding the
  // record comes to 864 + 22 + 13 + 1 + 124 = 1024 characters before CR LF.
  EXPECT_EQ(header.substr(864), std::string(22, ' ') + " 2 2 1       " + std::to_string(percent) +
                                    std::string(124, ' ') + "\r\n");
}

// Columns count from 0. stoi skips leading blanks and throws on a blank field, which fails the
// test.
int field(const std::string& record, std::size_t column, std::size_t width = 6) {
  return std::stoi(record.substr(column, width));
}

// Every profile stands on its column, starts on a grid row, and holds the
// transfer's cells south to north; what it leaves out at either end is void
// or fill.
TEST(Kelvador1107, EveryProfileHoldsItsColumnOnTheGrid) {
  REQUIRE_DATA(cell_module);
  const std::vector<int> cells = transfer_cells();
  ASSERT_EQ(cells.size(), 472u * 339u);
  const std::vector<std::string> records = kelvador_fixture::dem_records(conversion().dem);
  // Rows and columns count from 1 and the cells lie row after row, so cell(2, 1) is index 339.
  const auto cell = [&cells](int row, int column) {
    return cells[static_cast<std::size_t>(row - 1) * 339 + static_cast<std::size_t>(column - 1)];
  };

  // Record 0 is the header; next always points at the first record not yet read.
  std::size_t next = 1;
  for (int column = 1; column <= 339; ++column) {
    ASSERT_LT(next, records.size());
    const std::string& first = records[next];
    ASSERT_EQ(field(first, 0), 1);
    ASSERT_EQ(field(first, 6), column);
    const int count = field(first, 12);
    // Column 1 stands at 666030 and each further one 30 to the east, so column 339 is at 676170.
    EXPECT_EQ(std::stod(first.substr(24, 24)), 666030.0 + 30.0 * (column - 1)) << "column " << column;
    const double northing = std::stod(first.substr(48, 24));
    // Row 1 is at northing 5040720 and rows go south by 30, so 5040690 gives row 2. The cast drops
    // any fraction; the next line turns the row back into a northing and so catches a start
    // between grid rows.
    const int south_row = static_cast<int>((5040720.0 - northing) / 30.0) + 1;
    EXPECT_EQ(5040720.0 - 30.0 * (south_row - 1), northing) << "column " << column;

    std::vector<int> elevations;
    // The first record has 144 characters before its elevations, leaving room for 146 of 6
    // characters: 144 + 876 = 1020.
    for (int i = 0; i < count && i < 146; ++i) elevations.push_back(field(first, 144 + 6 * static_cast<std::size_t>(i)));
    ++next;
    while (static_cast<int>(elevations.size()) < count) {
      ASSERT_LT(next, records.size());
      // A continuation record holds elevations from its first column, up to 170 of them, again
      // 1020 characters.
      for (int i = 0; i < 170 && static_cast<int>(elevations.size()) < count; ++i) {
        elevations.push_back(field(records[next], 6 * static_cast<std::size_t>(i)));
      }
      ++next;
    }
    for (int k = 0; k < count; ++k) {
      // The profile runs north while row numbers grow southward, so the row falls as k rises.
      const int row = south_row - k;
      // Stops the test before cell would index ahead of the first row.
      ASSERT_GE(row, 1);
      EXPECT_EQ(elevations[static_cast<std::size_t>(k)], cell(row, column)) << "row " << row << " column " << column;
    }
    for (int row = south_row + 1; row <= 472; ++row) EXPECT_LT(cell(row, column), -9999);
    // With south_row 400 and count 300 the profile covers rows 400 to 101, so this checks row 100
    // and those north of it.
    for (int row = south_row - count; row >= 1; --row) EXPECT_LT(cell(row, column), -9999);
  }
  // Then only the accuracy record.
  ASSERT_EQ(next + 1, records.size());
  EXPECT_EQ(kelvador_fixture::record_text(records[next]), "      0     0     0     0     0     0     0     0     0     0");
}

}  // namespace
