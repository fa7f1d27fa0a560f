// Transfers that contradict themselves are refused: cell records whose ROWI
// and COLI name another place than their cells land at, a UTM zone no grid
// has, a scale factor of a binary address that is no positive number. Each
// refusal ends the run with exit code 1 and one reason line, leaves the
// earlier DEM as it was and no temporary file; the zone and the scale are
// refused before the cell store is touched. Records that land where they
// say, in whatever layout, convert as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/ddf_writer.h"
#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using kelvador_fixture::Transfer;

const std::vector<std::string> arguments = {"TEST", "out", "L0"};
const std::string earlier_dem = "an earlier DEM\r\n";

// One record of the cell module: what its CELL field says, and its cells.
struct CellRecord {
  std::string rowi;
  std::string coli;
  std::vector<int> cells;
};

// A cell module whose CELL fields say what the records say, in I(5)s.
std::string cell_module(const std::vector<CellRecord>& records) {
  std::vector<std::vector<ddf_writer::Field>> fields;
  for (const CellRecord& record : records) {
    char rcid[8];
    std::snprintf(rcid, sizeof rcid, "%05d", static_cast<int>(fields.size() + 1));
    std::string values;
    for (int cell : record.cells) values += ddf_writer::int16_be(cell);
    fields.push_back({{"CELL", "CEL0" + std::string(rcid) + record.rowi + record.coli + ddf_writer::field_terminator},
                      {"CVLS", values + ddf_writer::field_terminator}});
  }
  return kelvador_fixture::module_file("TESTCEL0.DDF",
                                       {{"CELL", "Cell", "MODN!RCID!ROWI!COLI", "(A(4),3I(5))"},
                                        {"CVLS", "Cell Values", "*ELEVATION", "(B(16))"}},
                                       fields);
}

struct LyingCase {
  std::string what;
  std::function<void(Transfer&)> change;
  std::string reason;  // after "kelvador: "
  bool store_touched;  // found while the cells are read
};

const std::string zone_rule = "; a UTM zone is a whole number from 1 to 60 or from -60 to -1";
const std::string scale_rule = "; a scale factor must be a positive number";

std::vector<LyingCase> lying_cases() {
  const std::string grid23 = " of the grid of 2 rows and 3 columns";
  return {
      {"ROWI backwards, the last row first",
       [](Transfer& t) {
         t.cells = {{1, 2}, {3, 4}, {5, 6}};
         t.replaced["CELL"] = cell_module({{"00003", "00001", {5, 6}}, {"00002", "00001", {3, 4}}, {"00001", "00001", {1, 2}}});
       },
       "TESTCEL0.DDF, record 1: CELL ROWI \"00003\" and COLI \"00001\", but the record's first cell is cell 1 of the "
       "module, which lands at row 1, column 1 of the grid of 3 rows and 2 columns",
       true},
      {"rows and columns swapped against records of one row each",
       [](Transfer& t) {
         t.cells = {{1, 2}, {3, 4}, {5, 6}};
         t.nrow = "2";
         t.ncol = "3";
       },
       "TESTCEL0.DDF, record 2: CELL ROWI \"00002\" and COLI \"00001\", but the record's first cell is cell 3 of the "
       "module, which lands at row 1, column 3" + grid23,
       true},
      {"COLI another column",
       [](Transfer& t) { t.replaced["CELL"] = cell_module({{"00001", "00001", {10, 20}}, {"00002", "00002", {30, 40}}}); },
       "TESTCEL0.DDF, record 2: CELL ROWI \"00002\" and COLI \"00002\", but the record's first cell is cell 3 of the "
       "module, which lands at row 2, column 1 of the grid of 2 rows and 2 columns",
       true},
      {"ROWI no number",
       [](Transfer& t) { t.replaced["CELL"] = cell_module({{"   ab", "00001", {10, 20}}, {"00002", "00001", {30, 40}}}); },
       "TESTCEL0.DDF, record 1: CELL ROWI \"ab\" and COLI \"00001\", but the record's first cell is cell 1 of the "
       "module, which lands at row 1, column 1 of the grid of 2 rows and 2 columns",
       true},
      {"zone 0", [](Transfer& t) { t.zone.assign(1, '0'); }, "the transfer's UTM zone (XREF ZONE) is \"0\"" + zone_rule,
       false},
      {"zone 99", [](Transfer& t) { t.zone = "99"; }, "the transfer's UTM zone (XREF ZONE) is \"99\"" + zone_rule, false},
      {"zone ab, which reads as 0", [](Transfer& t) { t.zone = "ab"; },
       "the transfer's UTM zone (XREF ZONE) is \"ab\"" + zone_rule, false},
      {"zone -61", [](Transfer& t) { t.zone = "-61"; }, "the transfer's UTM zone (XREF ZONE) is \"-61\"" + zone_rule,
       false},
      {"scale 0 of a binary X", [](Transfer& t) { t.sfax.assign(1, '0'); },
       "the scale factor of the binary spatial address (IREF SFAX, for RSDF SADR X) is \"0\"" + scale_rule, false},
      {"scale negative", [](Transfer& t) { t.sfax = "-1.00000000"; },
       "the scale factor of the binary spatial address (IREF SFAX, for RSDF SADR X) is \"-1.00000000\"" + scale_rule,
       false},
      {"scale text", [](Transfer& t) { t.sfax = "ab"; },
       "the scale factor of the binary spatial address (IREF SFAX, for RSDF SADR X) is \"ab\"" + scale_rule, false},
      {"scale a number followed by text", [](Transfer& t) { t.sfax = "1.0cm"; },
       "the scale factor of the binary spatial address (IREF SFAX, for RSDF SADR X) is \"1.0cm\"" + scale_rule, false},
      {"scale 0 of a binary Y", [](Transfer& t) { t.sfay = "0.0"; },
       "the scale factor of the binary spatial address (IREF SFAY, for RSDF SADR Y) is \"0.0\"" + scale_rule, false},
  };
}

TEST(KelvadorLyingTransfer, IsRefusedWithOneReasonAndTheEarlierDemKept) {
  for (const LyingCase& c : lying_cases()) {
    SCOPED_TRACE(c.what);
    Transfer transfer;
    c.change(transfer);
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(transfer, dir.path());
    test_support::write_file(dir.path() / "out.dem", earlier_dem);
    std::vector<std::string> files_after = test_support::file_names(dir.path());
    if (c.store_touched) {
      files_after.push_back("random.fil");
      std::sort(files_after.begin(), files_after.end());
    }
    const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "kelvador: " + c.reason + "\n");
    EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), earlier_dem);
    EXPECT_EQ(test_support::file_names(dir.path()), files_after);
    // A refused transfer gets no profiles.
    EXPECT_EQ(result.out.find("writing output dem file"), std::string::npos) << result.out;
  }
}

struct LandingCase {
  std::string what;
  std::function<void(Transfer&)> change;
};

// Records that land where they say, and descriptions no grid contradicts,
// give the DEM of the plain transfer of the same cells and zone.
TEST(KelvadorLyingTransfer, RecordsThatLandWhereTheySayConvertAsBefore) {
  const LandingCase cases[] = {
      {"half rows",
       [](Transfer& t) {
         t.cells = {{1, 2, 3, 4}, {5, 6, 7, 8}};
         t.replaced["CELL"] = cell_module(
             {{"00001", "00001", {1, 2}}, {"00001", "00003", {3, 4}}, {"00002", "00001", {5, 6}}, {"00002", "00003", {7, 8}}});
       }},
      {"two rows a record",
       [](Transfer& t) {
         t.cells = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
         t.replaced["CELL"] = cell_module({{"00001", "00001", {1, 2, 3, 4}}, {"00003", "00001", {5, 6, 7, 8}}});
       }},
      {"blanks and a sign around the numbers",
       [](Transfer& t) { t.replaced["CELL"] = cell_module({{"    1", "+0001", {10, 20}}, {" 2   ", "1    ", {30, -32767}}}); }},
      {"zone 60", [](Transfer& t) { t.zone = "60"; }},
      {"zone -60", [](Transfer& t) { t.zone = "-60"; }},
      {"zone with blanks", [](Transfer& t) { t.zone = " 16 "; }},
  };
  for (const LandingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Transfer transfer;
    c.change(transfer);
    Transfer plain = transfer;
    plain.replaced.clear();
    plain.zone = std::to_string(std::stoi(transfer.zone));
    const kelvador_fixture::Converted landed = kelvador_fixture::convert(transfer);
    EXPECT_EQ(landed.result.exit_code, 0) << landed.result.err;
    EXPECT_EQ(landed.result.err, "");
    EXPECT_TRUE(landed.dem == kelvador_fixture::convert(plain).dem);
  }
}

// A transfer without a zone keeps the zone 0 it always had.
TEST(KelvadorLyingTransfer, NoZoneKeepsZeroAsBefore) {
  Transfer transfer;
  transfer.zone.clear();
  const kelvador_fixture::Converted run = kelvador_fixture::convert(transfer);
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_EQ(run.dem.substr(144, 24), "     1     1     1     0");
}

}  // namespace
