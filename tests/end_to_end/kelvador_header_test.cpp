// The header's columns after 864 (the 1992 layout: void flag, vertical and
// horizontal datum, percent void), and the reference systems the header
// can name: only UTM is converted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

using kelvador_fixture::Converted;
using kelvador_fixture::Transfer;

// Columns 887 to 900 of the header record.
std::string flag_and_datums(const Converted& run) { return run.records.at(0).substr(886, 14); }

struct DatumCase {
  std::string hdat;
  std::string vdat;
  std::string columns;  // 889 to 892: vertical, then horizontal
};

TEST(KelvadorHeader, DatumCodesOfTheTransferAreWrittenInColumns889To892) {
  const DatumCase cases[] = {
      {"NAS", "LMSL", " 1 1"}, {"WGC", "NGVD", " 2 2"}, {"WGE", "NAVD", " 3 3"},   {"NAX", "", "   4"},
      {"nax", "navd", " 3 4"}, {"  wge ", " ngvd", " 2 3"}, {"", "NGVD", " 2  "}, {"WGA", "NAVD88", "    "},
      {"NAD83", "N", "    "},  {"NA", "\tlmsl\t", " 1  "},
  };
  for (const DatumCase& c : cases) {
    SCOPED_TRACE("HDAT '" + c.hdat + "', VDAT '" + c.vdat + "'");
    Transfer transfer;
    transfer.hdat = c.hdat;
    transfer.vdat = c.vdat;
    const Converted run = kelvador_fixture::convert(transfer);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(flag_and_datums(run), " 2" + c.columns + "      25");  // one of the four cells is void
    // Everything else is as it always was.
    EXPECT_EQ(run.records[0].substr(0, 886) + run.records[0].substr(900),
              kelvador_fixture::dem_record(kelvador_fixture::default_header_text("TEST QUAD  TEST DATA  kelvador", 2))
                      .substr(0, 886) +
                  std::string(124, ' ') + "\r\n");
  }
}

// Columns 887 to 900 for a transfer that says NAD27 and no vertical datum.
std::string void_columns(int flag, int percent) {
  return kelvador_fixture::header_tail(flag, "", "1", percent).substr(22);
}

// A column of rows cells of 7, the one at void_row (from 1) void.
std::vector<std::vector<int>> column_with_a_void(int rows, int void_row) {
  std::vector<std::vector<int>> cells(static_cast<std::size_t>(rows), std::vector<int>{7});
  cells[static_cast<std::size_t>(void_row - 1)][0] = -32767;
  return cells;
}

struct VoidCase {
  const char* what;
  std::vector<std::vector<int>> cells;
  std::string columns;  // 887 to 900
};

// Every cell of the grid counts: void ends that no profile holds as much as
// voids inside a column. -9999 is void in the DEM, -9998 is not.
TEST(KelvadorHeader, VoidFlagAndPercentVoidCountEveryVoidCellOfTheGrid) {
  const VoidCase cases[] = {
      {"no void", {{10, 20}, {30, 40}}, void_columns(0, 0)},
      {"one of four", {{10, 20}, {30, -32767}}, void_columns(2, 25)},
      {"-9999 and -9998", {{-9999, 20}, {30, -9998}}, void_columns(2, 25)},
      {"one of eight: 12.5 rounds up", {{1, 2, 3, 4}, {5, 6, 7, -32766}}, void_columns(2, 13)},
      {"a void inside a column", {{1, 2}, {-32767, 4}, {5, 6}}, void_columns(2, 17)},
      {"one of 200: 0.5 rounds up", column_with_a_void(200, 100), void_columns(2, 1)},
      {"one of 201: flagged, 0 percent", column_with_a_void(201, 1), void_columns(2, 0)},
      {"all void", {{-32767, -32766}, {-10000, -32768}}, void_columns(2, 100)},
  };
  for (const VoidCase& c : cases) {
    SCOPED_TRACE(c.what);
    Transfer transfer;
    transfer.cells = c.cells;
    const Converted run = kelvador_fixture::convert(transfer);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(flag_and_datums(run), c.columns);
  }
}

struct SystemCase {
  std::string rsnm;
  std::string shown;  // empty: converted
};

// A grid in another system would be written as UTM with the wrong units.
// It is refused right after the summary, before the cell store is touched.
TEST(KelvadorHeader, OnlyUtmGridsAreConverted) {
  const SystemCase cases[] = {
      {"GEO", "GEO"}, {"SPCS", "SPCS"}, {" geo ", "geo"}, {"UPS", "UPS"}, {"utm", ""}, {" UTM  ", ""}, {"", ""},
      {"   ", ""},
  };
  for (const SystemCase& c : cases) {
    SCOPED_TRACE("RSNM '" + c.rsnm + "'");
    test_support::TempDir dir;
    Transfer transfer;
    transfer.rsnm = c.rsnm;
    kelvador_fixture::write_transfer(transfer, dir.path());
    const std::string earlier_dem = "an earlier DEM\r\n";
    const std::string earlier_store = "      1\r\n";
    test_support::write_file(dir.file("out.dem"), earlier_dem);
    test_support::write_file(dir.file("random.fil"), earlier_store);
    const auto before = std::filesystem::last_write_time(dir.path() / "random.fil");
    const auto result = kelvador_fixture::run_kelvador(dir.path(), {"TEST", "out", "L0"});
    if (c.shown.empty()) {
      EXPECT_EQ(result.exit_code, 0) << result.err;
      EXPECT_EQ(test_support::read_file(dir.path() / "out.dem").size(), 4u * 1026u);
      continue;
    }
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "kelvador: the transfer's reference system (XREF RSNM) is " + c.shown + "; only UTM grids are converted\n");
    std::string summary = kelvador_fixture::default_summary(2, 2);
    summary.replace(summary.find("projection:              UTM"), 28, "projection:              " + c.rsnm);
    EXPECT_EQ(kelvador_fixture::without_banner(result.out), summary);
    EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), earlier_dem);
    EXPECT_EQ(test_support::read_file(dir.path() / "random.fil"), earlier_store);
    EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "random.fil"), before);
    EXPECT_EQ(test_support::file_names(dir.path()).size(), 10u);
  }
}

}  // namespace
