// Runs that fail: every one ends with exit code 1 and one line on standard
// error that says why, also when the machine refuses memory (never an
// abort). Standard output stays as it always was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

// Provokes failures and compares exit code and standard error exactly. The first test makes a
// large allocation fail and also checks how far the console output got. The second goes through a
// table: each case alters a default transfer or its folder, the transfer is written, an earlier
// DEM is put in place where possible, and the folder is compared before and after the run.
TEST(KelvadorFailures, RefusedMemoryEndsTheRunWithAReason) {
  if (test_support::sanitized_build()) GTEST_SKIP() << "the sanitizers' allocator cannot be made to fail";
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(kelvador_fixture::Transfer{}, dir.path());
  // The cell store's write buffer is the first allocation of a megabyte.
  const auto result = kelvador_fixture::run_kelvador(dir.path(), {"TEST", "out", "L0"}, kelvador_fixture::with_fault("alloc-above:1000000"));
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "kelvador: out of memory\n");
  // The output stops after the store's announcement and before the line about writing the DEM,
  // which places the failure at the store's buffer.
  EXPECT_EQ(kelvador_fixture::without_banner(result.out),
            kelvador_fixture::default_summary(2, 2) + "creating random access file \n");
}

// One row of the failure table. The arrange function runs before the transfer is written, so it
// can change the transfer's fields or put something in the folder under a name the run will need.
// The reason leaves out the program's name, the store advice and the line end, which the test
// adds.
struct FailureCase {
  const char* what;
  std::function<void(kelvador_fixture::Transfer&, const std::filesystem::path&)> arrange;
  std::string reason;
  // Only the case cut short by the limit sets this. Its 2000 bytes let the 36-byte cell store
  // through (4 records of 9 bytes) but end a DEM of 4104 bytes within its second record.
  long fsize_limit = 0;
  std::vector<std::string> arguments = {"TEST", "out", "L0"};
  // The reason ends in where the cell store is made.
  bool store_advice = false;
};

// Each failed run says why, and leaves the DEM an earlier run put there
// byte for byte, with no temporary file beside it.
TEST(KelvadorFailures, EveryFailedRunSaysWhyAndLeavesTheEarlierDem) {
  using kelvador_fixture::Transfer;
  namespace fs = std::filesystem;
  // The default transfer is a grid of 2 x 2, so the wrong values are small steps from it: 3 rows
  // of 2 columns ask for 6 cells where the module holds 4, and 1701 rows is one more than the
  // limit. A case that needs its own arguments has to write out the 0 for the size limit first,
  // since the fields are filled in order.
  const FailureCase cases[] = {
      {"missing module", [](Transfer& t, const fs::path&) { t.dropped.insert("DDOM"); },
       "cannot open TESTDDOM.DDF: No such file or directory"},
      {"missing cell module", [](Transfer& t, const fs::path&) { t.dropped.insert("CELL"); },
       "the cell id \"L0\" names no cell module (there is no TESTCEL0.DDF); the transfer TEST has no cell module (no "
       "file TESTCE??.DDF beside its TESTIDEN.DDF): its cells are missing, and no cell id converts it"},
      {"mistyped cell id", [](Transfer&, const fs::path&) {},
       "the cell id \"L9\" names no cell module (there is no TESTCEL9.DDF); the transfer TEST has the cell module "
       "TESTCEL0.DDF: give the cell id L0",
       0, {"TEST", "out", "L9"}},
      {"module that is no ISO 8211 file", [](Transfer& t, const fs::path&) { t.replaced["XREF"] = "not a module"; },
       "TESTXREF.DDF is not an ISO 8211 file (its leader cannot be read)"},
      {"damaged descriptive record",
       [](Transfer& t, const fs::path&) { t.replaced["IREF"] = "001002L 0600049   22040000210000012921IREF"; },
       "cannot read the data descriptive record of TESTIREF.DDF"},
      {"DEM that cannot be created", [](Transfer&, const fs::path& dir) { fs::create_directory(dir / "out.dem"); },
       "cannot create out.dem: Is a directory"},
      {"store that cannot be created", [](Transfer&, const fs::path& dir) { fs::create_directory(dir / "random.fil"); },
       "cannot create random.fil: Is a directory", 0, {"TEST", "out", "L0"}, true},
      {"too many rows", [](Transfer& t, const fs::path&) { t.nrow = "1701"; },
       "the transfer has 1701 rows; 1700 is the most this converter takes"},
      {"geographic grid", [](Transfer& t, const fs::path&) { t.rsnm = "GEO"; },
       "the transfer's reference system (XREF RSNM) is GEO; only UTM grids are converted"},
      {"state plane grid", [](Transfer& t, const fs::path&) { t.rsnm = "SPCS"; },
       "the transfer's reference system (XREF RSNM) is SPCS; only UTM grids are converted"},
      {"no columns", [](Transfer& t, const fs::path&) { t.ncol.assign(1, '0'); }, "the grid has no columns (LDEF gives 0)"},
      {"fewer cells than the grid", [](Transfer& t, const fs::path&) { t.nrow.assign(1, '3'); },
       "the cell module holds 4 cells, but the grid of 3 rows and 2 columns has 6"},
      {"DEM cut short by the file-size limit", [](Transfer&, const fs::path&) {},
       "cannot write out.dem: File too large", 2000},
  };
  const std::string earlier_dem = kelvador_fixture::convert(Transfer{}).dem;
  // Four records of 1026 bytes: the header, one profile for each of the two columns, and the
  // closing record. An empty or short DEM here would make the later comparisons prove little.
  ASSERT_EQ(earlier_dem.size(), 4u * 1026u);
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir dir;
    Transfer transfer;
    c.arrange(transfer, dir.path());
    kelvador_fixture::write_transfer(transfer, dir.path());
    // False only where the case has made out.dem a directory; a file cannot be written there, and
    // the directory itself is what the run must fail on.
    const bool dem_in_place = !fs::exists(dir.path() / "out.dem");
    if (dem_in_place) test_support::write_file(dir.file("out.dem"), earlier_dem);
    // Listed after the case's own changes and the earlier DEM, so a difference later comes from
    // the run alone.
    std::vector<std::string> files_before = test_support::file_names(dir.path());
    const auto result = kelvador_fixture::run_kelvador(dir.path(), c.arguments, "", c.fsize_limit);
    EXPECT_EQ(result.exit_code, 1);
    const std::string advice = c.store_advice ? "; " + kelvador_fixture::store_advice(dir.path()) : "";
    EXPECT_EQ(result.err, "kelvador: " + c.reason + advice + "\n");
    if (dem_in_place) {
      EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), earlier_dem);
    }
    // Nothing new but the cell store: no temporary DEM.
    std::vector<std::string> files_after = test_support::file_names(dir.path());
    // The store is left out of both lists because a run may fail before or after making it, and
    // one case has a directory of that name from the start.
    std::erase(files_before, "random.fil");
    std::erase(files_after, "random.fil");
    EXPECT_EQ(files_after, files_before);
  }
}

}  // namespace
