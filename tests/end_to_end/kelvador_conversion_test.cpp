// A whole conversion, byte for byte: console, DEM file and cell store.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

using kelvador_fixture::dem_record;
using kelvador_fixture::Transfer;

// The worked example of a 2 x 2 raster: row 1 holds 10 and 20, row 2 holds
// 30 and a void; raster corner at 500000, 4000060 with 30 m cells.
TEST(KelvadorConversion, SmallTransferGivesExactDemStoreAndConsole) {
  test_support::TempDir dir;
  Transfer transfer;
  kelvador_fixture::write_transfer(transfer, dir.path());

  const test_support::RunResult result = kelvador_fixture::run_kelvador(dir.path(), {"TEST", "out", "L0"});

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(kelvador_fixture::without_banner(result.out),
            kelvador_fixture::default_summary(2, 2) +
                "creating random access file \n"
                "writing output dem file \n"
                "total columns = 2, total rows =, 2\n"
                "it will take  0.0 rows of *'s to process this dem\n"
                "**\n"
                "    final output usgs dem:\n"
                "\n"
                " min:                   10\n"
                " max:                   30\n"
                " missing value:      -9999\n"
                " missing count:          0\n"
                " rows:                   2\n"
                " cols:                   2\n"
                "\n"
                "   Quad Boundary \n"
                "SW         1.00         2.00\n"
                "NW         3.00         4.00\n"
                "NE         5.00         6.00\n"
                "SE         7.00         8.00\n");

  // Profile 1 runs south to north from 3999990; profile 2 starts one cell
  // further north because its southern cell is void.
  const std::string expected_dem =
      dem_record(kelvador_fixture::default_header_text("TEST QUAD  TEST DATA  kelvador", 2)) +
      dem_record("     1     1     2     1  5.000100000000000e+005  3.999990000000000e+006"
                 "  0.000000000000000e+000  1.000000000000000e+001  3.000000000000000e+001    30    10") +
      dem_record("     1     2     1     1  5.000400000000000e+005  4.000020000000000e+006"
                 "  0.000000000000000e+000  2.000000000000000e+001  2.000000000000000e+001    20") +
      dem_record("      0     0     0     0     0     0     0     0     0     0");
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), expected_dem);
  EXPECT_EQ(test_support::read_file(dir.path() / "random.fil"), "     10\r\n     20\r\n     30\r\n -32767\r\n");
}

struct IncompleteCase {
  std::string what;
  std::function<void(Transfer&)> change;
};

// Runs that print no error text and write every record, yet whose DEM is
// not one a reader can trust: the exit code says so, and the DEM is not
// put in place.
TEST(KelvadorConversion, CompleteLookingRunsThatAreNotCompleteDemsEndWithOne) {
  const IncompleteCase cases[] = {
      {"cell width 0", [](Transfer& t) { t.xhrs = "0.0"; }},
      {"negative cell height", [](Transfer& t) { t.yhrs = "-30.0"; }},
      {"cell width not finite", [](Transfer& t) { t.xhrs = "inf"; }},
      {"more cells in the store than in the grid", [](Transfer& t) { t.cells.push_back({1, 2}); t.nrow.assign(1, '2'); }},
      {"a corner that is not finite", [](Transfer& t) { t.domain_records[0][0].first.insert(1, "e999"); }},
  };
  for (const IncompleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    Transfer transfer;
    c.change(transfer);
    const kelvador_fixture::Converted run = kelvador_fixture::convert(transfer);
    EXPECT_EQ(run.result.exit_code, 1);
    EXPECT_NE(run.console.find("   Quad Boundary \n"), std::string::npos) << run.console;
    EXPECT_EQ(run.files, std::vector<std::string>{"random.fil"});
  }
}

}  // namespace
