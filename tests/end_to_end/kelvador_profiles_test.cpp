// The elevation profiles: trimming of void ends, continuation records, the
// counters of the run report, and grids without cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

using kelvador_fixture::dem_record;
using kelvador_fixture::convert;
using kelvador_fixture::Converted;
using kelvador_fixture::Transfer;

const std::vector<std::string> arguments = {"TEST", "out", "L0"};

std::string report_counts(int min, int max, int missing, int rows, int columns) {
  char text[512];
  std::snprintf(text, sizeof text,
                "\n    final output usgs dem:\n\n"
                " min:             %8d\n max:             %8d\n missing value:      -9999\n"
                " missing count:   %8d\n rows:            %8d\n cols:            %8d\n\n",
                min, max, missing, rows, columns);
  return text;
}

// Elevations from..to in the 6-column form, each the slot number itself.
std::string counting_elevations(int from, int to) {
  std::string text;
  char field[16];
  for (int value = from; value <= to; ++value) {
    std::snprintf(field, sizeof field, "%6d", value);
    text += field;
  }
  return text;
}

// One column whose slot i (from the south) holds the elevation i.
Transfer counting_column(int rows) {
  Transfer transfer;
  transfer.cells.clear();
  for (int row = 1; row <= rows; ++row) transfer.cells.push_back({rows - row + 1});
  return transfer;
}

struct SplitCase {
  int rows;
  std::vector<std::pair<int, int>> records;  // the slots each record holds
};

TEST(KelvadorProfiles, LongProfilesContinueInRecordsOf170) {
  const SplitCase cases[] = {
      {146, {{1, 146}}},
      {147, {{1, 146}, {147, 147}}},
      {316, {{1, 146}, {147, 316}}},
      {317, {{1, 146}, {147, 316}, {317, 317}}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.rows);
    const Converted run = convert(counting_column(c.rows));
    EXPECT_EQ(run.result.exit_code, 0);
    ASSERT_EQ(run.records.size(), c.records.size() + 2);
    EXPECT_EQ(run.records[1].substr(0, 24), "     1     1" + std::string(c.rows >= 1000 ? 2 : 3, ' ') +
                                                std::to_string(c.rows) + "     1");
    std::string first_elevations = counting_elevations(1, c.records[0].second);
    first_elevations.resize(1024 - 144, ' ');
    EXPECT_EQ(run.records[1].substr(144), first_elevations + "\r\n");
    for (std::size_t i = 1; i < c.records.size(); ++i) {
      EXPECT_EQ(run.records[i + 1], dem_record(counting_elevations(c.records[i].first, c.records[i].second)));
    }
    EXPECT_NE(run.console.find(report_counts(1, c.rows, 0, c.rows, 1)), std::string::npos) << run.console;
  }
}

// A void inside the profile is written as -9999 in whichever record it
// falls, counts as missing and is the profile's minimum.
TEST(KelvadorProfiles, InteriorVoidInAContinuationRecordCounts) {
  Transfer transfer = counting_column(317);
  transfer.cells[317 - 300] = {-32767};  // slot 300
  const Converted run = convert(transfer);
  EXPECT_EQ(run.result.exit_code, 0);
  ASSERT_EQ(run.records.size(), 5u);
  EXPECT_EQ(run.records[1].substr(96, 48), " -9.999000000000000e+003  3.170000000000000e+002");
  EXPECT_EQ(run.records[2],
            dem_record(counting_elevations(147, 299) + " -9999" + counting_elevations(301, 316)));
  EXPECT_NE(run.console.find(report_counts(-9999, 317, 1, 317, 1)), std::string::npos) << run.console;
}

// Rows north to south. Column 1 is full; column 2 has three void cells at
// its southern end and one at the northern end; column 3 is void
// throughout; column 4 holds a -9999 inside; column 5 a -9998.
TEST(KelvadorProfiles, VoidEndsAreTrimmedAndInteriorVoidsKept) {
  Transfer transfer;
  transfer.cells = {
      {10, -32767, -32767, 50, 100},
      {11, 21, -32767, -9999, 101},
      {12, -32766, -32767, 52, -9998},
      {13, -32767, -32767, 53, 103},
      {14, -32767, -32767, 54, 104},
  };
  transfer.binary_y = 4000150;  // southernmost row centred at 3999990
  const Converted run = convert(transfer);

  EXPECT_EQ(run.result.exit_code, 0);
  ASSERT_EQ(run.records.size(), 7u);
  const std::string zero = "  0.000000000000000e+000";
  EXPECT_EQ(run.records[1], dem_record("     1     1     5     1  5.000100000000000e+005  3.999990000000000e+006" +
                                       zero + "  1.000000000000000e+001  1.400000000000000e+001"
                                              "    14    13    12    11    10"));
  EXPECT_EQ(run.records[2], dem_record("     1     2     1     1  5.000400000000000e+005  4.000080000000000e+006" +
                                       zero + "  2.100000000000000e+001  2.100000000000000e+001    21"));
  EXPECT_EQ(run.records[3], dem_record("     1     3     1     1  5.000700000000000e+005  3.999990000000000e+006" +
                                       zero + " -9.999000000000000e+003 -9.999000000000000e+003 -9999"));
  EXPECT_EQ(run.records[4], dem_record("     1     4     5     1  5.001000000000000e+005  3.999990000000000e+006" +
                                       zero + " -9.999000000000000e+003  5.400000000000000e+001"
                                              "    54    53    52 -9999    50"));
  EXPECT_EQ(run.records[5], dem_record("     1     5     5     1  5.001300000000000e+005  3.999990000000000e+006" +
                                       zero + " -9.998000000000000e+003  1.040000000000000e+002"
                                              "   104   103 -9998   101   100"));
  EXPECT_NE(run.console.find("*****" + report_counts(-9999, 104, 2, 5, 5)), std::string::npos) << run.console;
  // The store keeps the transfer's own codes; only the DEM writer turns them into -9999.
  EXPECT_EQ(run.store.substr(std::size_t{(3 - 1) * 5 + 1} * 9, 9), " -32766\r\n");
}

TEST(KelvadorProfiles, ProgressFigureCountsConsoleLinesOfStars) {
  for (const auto& [columns, figure] : {std::pair{400, " 5.0"}, std::pair{37, " 0.5"}}) {
    Transfer transfer;
    transfer.cells = {std::vector<int>(static_cast<std::size_t>(columns), 7)};
    const Converted run = convert(transfer);
    EXPECT_EQ(run.result.exit_code, 0);
    EXPECT_NE(run.console.find("it will take " + std::string(figure) + " rows of *'s to process this dem\n" +
                               std::string(static_cast<std::size_t>(columns), '*') + "\n"),
              std::string::npos)
        << run.console;
    // One row: every profile holds one elevation.
    ASSERT_EQ(run.records.size(), static_cast<std::size_t>(columns) + 2);
    EXPECT_EQ(run.records[static_cast<std::size_t>(columns)].substr(0, 24),
              "     1" + std::string(columns >= 100 ? 3 : 4, ' ') + std::to_string(columns) + "     1     1");
  }
}

struct EmptyGridCase {
  std::string nrow;
  std::string ncol;
  std::string stars;
};

// No profile is written without cells; the header and accuracy record are,
// and the report shows the counters' start values. Not a complete DEM,
// even where the (empty) store matches the grid.
TEST(KelvadorProfiles, GridWithoutCellsIsReportedAndLeavesNoDem) {
  const EmptyGridCase cases[] = {{"0", "2", "**"}, {"-3", "2", "**"}, {"2", "0", ""}, {"2", "-1", ""}};
  for (const EmptyGridCase& c : cases) {
    SCOPED_TRACE(c.nrow + " rows, " + c.ncol + " columns");
    Transfer transfer;
    transfer.nrow = c.nrow;
    transfer.ncol = c.ncol;
    // A cell module without two-byte values: no error, and no cell.
    transfer.replaced["CELL"] = kelvador_fixture::module_file(
        "TESTCEL0.DDF", {{"CVLS", "Cell Values", "ELEVATION", "(I(6))"}},
        {{{"CVLS", "000001" + std::string(1, ddf_writer::field_terminator)}}});
    const Converted run = convert(transfer);
    EXPECT_EQ(run.result.exit_code, 1);
    const int rows = std::stoi(c.nrow);
    const int columns = std::stoi(c.ncol);
    EXPECT_NE(run.console.find("total columns = " + c.ncol + ", total rows =, " + c.nrow + "\n"), std::string::npos);
    EXPECT_NE(run.console.find(c.stars + report_counts(32767, -32767, 0, rows, columns)), std::string::npos)
        << run.console;
    EXPECT_EQ(run.files, std::vector<std::string>{"random.fil"});
    EXPECT_EQ(run.store, "");
  }
}

// A store one record short: the last column's first read (its southernmost
// cell, the store's last record) fails; the profiles before it stay.
TEST(KelvadorProfiles, ShortStoreStopsAtTheMissingCell) {
  Transfer transfer;
  transfer.cells = {{10, 20}, {30}};
  transfer.reuse_leader = false;
  transfer.nrow = "2";
  transfer.ncol = "2";
  const Converted run = convert(transfer);
  EXPECT_EQ(run.result.exit_code, 1);
  EXPECT_EQ(run.store.size(), 27u);
  const std::string tail = "it will take  0.0 rows of *'s to process this dem\n"
                           "**icell, row, col = 27 2 2 \n"
                           " *demout*  error from input read \n";
  ASSERT_GE(run.console.size(), tail.size());
  EXPECT_EQ(run.console.substr(run.console.size() - tail.size()), tail);
  EXPECT_EQ(run.files, std::vector<std::string>{"random.fil"});
}

}  // namespace
