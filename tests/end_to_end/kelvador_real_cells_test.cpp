// Cell modules of 32-bit reals (BFP32, B(32) cells): every cell is rounded
// to whole metres, halves away from zero, and goes into the store as a
// 16-bit cell does; reals that are not finite or out of range go in as void.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

using kelvador_fixture::Converted;
using kelvador_fixture::Transfer;

struct RoundingCase {
  float real;
  int whole;         // the cell as the store holds it
  bool voided;       // not finite or out of range
};

std::string store_record(int value) {
  std::string digits = std::to_string(value);
  return std::string(7 - digits.size(), ' ') + digits + "\r\n";
}

const float infinity = std::numeric_limits<float>::infinity();

const RoundingCase rounding_cases[] = {
    {0.49999997f, 0, false},  // 0.49999997 + 0.5 is 1 in floats: no such artefact
    {0.5f, 1, false},
    {2.5f, 3, false},
    {-2.5f, -3, false},
    {-0.5f, -1, false},
    {-0.49999997f, 0, false},
    {1.5f, 2, false},
    {2.4999998f, 2, false},
    {100.75f, 101, false},
    {1e-45f, 0, false},  // the smallest denormal
    {-32767.0f, -32767, false},
    {-32766.0f, -32766, false},
    {-32766.5f, -32767, false},
    {32767.0f, 32767, false},
    {32767.49f, 32767, false},
    {32767.5f, -32767, true},
    {-32767.5f, -32767, true},
    {std::numeric_limits<float>::quiet_NaN(), -32767, true},
    {-std::numeric_limits<float>::quiet_NaN(), -32767, true},
    {infinity, -32767, true},
    {-infinity, -32767, true},
    {1e10f, -32767, true},
    {-1e10f, -32767, true},
    {FLT_MAX, -32767, true},
    {-FLT_MAX, -32767, true},
};

TEST(KelvadorRealCells, RoundedToWholeMetresHalvesAwayFromZero) {
  Transfer transfer;
  std::vector<float> row;
  std::string expected_store;
  int voided = 0;
  for (const RoundingCase& c : rounding_cases) {
    row.push_back(c.real);
    expected_store += store_record(c.whole);
    if (c.voided) ++voided;
  }
  transfer.real_cells = {row};
  const Converted run = kelvador_fixture::convert(transfer);
  EXPECT_EQ(run.result.exit_code, 0) << run.console;
  EXPECT_EQ(run.store, expected_store);
  EXPECT_EQ(run.result.err, "kelvador: " + std::to_string(row.size()) +
                                " cells were 32-bit reals, rounded to whole metres; " + std::to_string(voided) +
                                " of them were not finite or out of range and were written as void (-32767)\n");
}

// A transfer of real cells converts to the very bytes of the same transfer
// whose 16-bit cells hold the rounded values: DEM, store and console.
TEST(KelvadorRealCells, ConvertLikeTheirRoundedIntegers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::vector<float>> reals = {
      {-32767.0f, 101.5f, -32766.0f, 7.25f},
      {12.5f, -0.5f, 300.49f, 8.5f},
      {-32767.0f, nan, 2.5f, -32767.0f},
      {14.75f, 1e10f, -3.5f, -32767.0f},
      {-32766.0f, 16.0f, 17.5f, -32766.0f},
  };
  Transfer integers;
  Transfer real;
  integers.cells.clear();
  for (const std::vector<float>& row : reals) {
    std::vector<int> rounded;
    rounded.reserve(row.size());
    for (float value : row) {
      const bool whole = std::isfinite(value) && std::fabs(value) < 32767.5f;
      rounded.push_back(whole ? static_cast<int>(std::round(value)) : -32767);
    }
    integers.cells.push_back(rounded);
  }
  real.real_cells = reals;
  const Converted expected = kelvador_fixture::convert(integers);
  const Converted run = kelvador_fixture::convert(real);
  ASSERT_EQ(expected.result.exit_code, 0) << expected.console;
  EXPECT_EQ(run.result.exit_code, 0);
  EXPECT_EQ(run.console, expected.console);
  EXPECT_EQ(run.dem, expected.dem);
  EXPECT_EQ(run.store, expected.store);
  EXPECT_EQ(expected.result.err, "");
  EXPECT_EQ(run.result.err,
            "kelvador: 20 cells were 32-bit reals, rounded to whole metres; 2 of them were not finite or out of "
            "range and were written as void (-32767)\n");
}

TEST(KelvadorRealCells, NoteWithoutVoidsSaysOnlyHowManyWereRounded) {
  Transfer transfer;
  transfer.real_cells = {{10.5f, 20.25f}, {30.0f, -32767.0f}};
  const Converted run = kelvador_fixture::convert(transfer);
  EXPECT_EQ(run.result.exit_code, 0);
  EXPECT_EQ(run.store, "     11\r\n     20\r\n     30\r\n -32767\r\n");
  EXPECT_EQ(run.result.err, "kelvador: 4 cells were 32-bit reals, rounded to whole metres\n");
}

// The real 10-m transfer 3814 (BLACK FOREST, CO-24000), its modules read in
// place, with a cell module of 32-bit reals from make_sample standing in for
// the one the shared data leave out (1391 x 1087 cells, as its LDEF says).
TEST(KelvadorRealCells, TenMetreTransferConverts) {
  REQUIRE_DATA("sdts-dem/3814/3814LDEF.DDF");
  test_support::TempDir dir;
  const auto made = kelvador_fixture::run_make_sample(dir.path(), {"--float", "1391", "1087", "3814", "cells", "3814"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const std::filesystem::path folder = test_support::data_dir() / "sdts-dem/3814";
  for (const char* code : {"IDEN", "DDOM", "IREF", "XREF", "RSDF", "SPDM", "LDEF"}) {
    const std::string name = std::string("3814") + code + ".DDF";
    std::filesystem::create_symlink(folder / name, dir.path() / name);
  }
  std::filesystem::rename(dir.path() / "cells" / "3814CEL0.DDF", dir.path() / "3814CEL0.DDF");
  const auto result = kelvador_fixture::run_kelvador(dir.path(), {"3814", "out", "L0"});
  EXPECT_EQ(result.exit_code, 0) << result.out;
  const std::string console = kelvador_fixture::without_banner(result.out);
  EXPECT_EQ(console.substr(0, console.find("creating")),
            "Summary of SDTS/DEM Data Files\n"
            "title = BLACK FOREST, CO-24000  LAT::   39  0  0.0000 N LONG:: -104 37 30.0000 W SCALE:: 24000 \n"
            "date = 20030813 \n"
            "Range:  max= 2348, min= 2113, void= -32767, fill= -32766\n"
            "cell width:              10.000000\n"
            "cell height:             10.000000\n"
            "projection:              UTM\n"
            "zone:                    13\n"
            "Total rows = 1391, total columns= 1087 \n");
  EXPECT_EQ(result.err, "kelvador: 1512017 cells were 32-bit reals, rounded to whole metres\n");
  EXPECT_EQ(test_support::read_file(dir.path() / "random.fil").size(), 1512017u * 9u);
  EXPECT_NE(console.find("\n    final output usgs dem:\n"), std::string::npos);
}

}  // namespace
