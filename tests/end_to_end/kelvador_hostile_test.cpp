// Hostile files: shapes that once made work or memory grow faster than the
// file, or made a run end with success on a wrong DEM. Each is scaled down
// to run in a test and checked for its result and its bound (generous
// limits that only a blow-up would pass; the sanitizers' memory is no
// measure, and their builds check the results alone).
#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/ddf_walk.h"
#include "support/ddf_writer.h"
#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

using kelvador_fixture::ModuleField;
using kelvador_fixture::Transfer;

const std::vector<std::string> arguments = {"TEST", "out", "L0"};
const std::string FT(1, ddf_writer::field_terminator);

// Converts the transfer in a fresh folder. The transfer's bytes are freed
// first: a child starts with the pages of this process counted in its peak.
test_support::RunResult convert_here(Transfer transfer, std::string* dem = nullptr) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(transfer, dir.path());
  transfer = Transfer{};
  ::malloc_trim(0);
  test_support::RunResult result = kelvador_fixture::run_kelvador(dir.path(), arguments);
  if (dem != nullptr) *dem = test_support::read_file(dir.path() / "out.dem");
  return result;
}

// Cells of a grid, every value v.
std::vector<std::vector<int>> grid(int rows, int columns, int v) {
  return std::vector<std::vector<int>>(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(columns), v));
}

// The label of every cell a hundred thousand groups long: the label is not
// spelled for each cell, nor copied.
TEST(KelvadorHostile, ACellLabelOfAHundredThousandGroups) {
  Transfer plain;
  plain.cells = grid(100, 339, 250);
  Transfer labelled = plain;
  labelled.cell_labels = "*ELEVATION";
  for (int i = 0; i < 100000; ++i) {
    labelled.cell_labels += "*GROUP";
    labelled.cell_labels += static_cast<char>('0' + i % 10);
  }
  std::string plain_dem;
  std::string labelled_dem;
  ASSERT_EQ(convert_here(plain, &plain_dem).exit_code, 0);
  const auto result = convert_here(std::move(labelled), &labelled_dem);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(labelled_dem == plain_dem) << "the DEMs differ";
  EXPECT_LT(result.cpu_seconds, 5.0);
}

// A module of thousands of field descriptions, each record holding a field
// of every one: a tag is found by an index, not by a walk of the list.
TEST(KelvadorHostile, ThousandsOfFieldDescriptions) {
  std::vector<ModuleField> fields = {{"IDEN", "Identification", "MODN!RCID!TITL!DAID!DCDT", "(A,I,3A)"}};
  std::vector<ddf_writer::Field> record = {
      kelvador_fixture::text_field("IDEN", {"IDEN", "1", "TEST QUAD", "TEST DATA", "19980401"})};
  for (int i = 0; i < 6000; ++i) {
    // Tags A000 to F999.
    std::string tag(4, '0');
    tag[0] = static_cast<char>('A' + i / 1000);
    tag[1] = static_cast<char>('0' + i / 100 % 10);
    tag[2] = static_cast<char>('0' + i / 10 % 10);
    tag[3] = static_cast<char>('0' + i % 10);
    fields.push_back({tag, "Filler", "V", "(A)"});
    record.push_back(kelvador_fixture::text_field(tag, {"x"}));
  }
  Transfer transfer;
  transfer.replaced["IDEN"] =
      kelvador_fixture::module_file("TESTIDEN.DDF", fields, std::vector<std::vector<ddf_writer::Field>>(50, record));
  std::string dem;
  std::string plain_dem;
  ASSERT_EQ(convert_here(Transfer{}, &plain_dem).exit_code, 0);
  const auto result = convert_here(transfer, &dem);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(dem == plain_dem) << "the DEMs differ";
  EXPECT_LT(result.cpu_seconds, 5.0);
}

// A cell module of one cell per record, each record after the first
// reusing the leader and directory of the one before.
std::string one_cell_records(const std::string& file_name, int count, int value) {
  const std::vector<std::vector<ddf_writer::Field>> records(static_cast<std::size_t>(count),
                                                            {{"CVLS", ddf_writer::int16_be(value) + FT}});
  return kelvador_fixture::module_file(file_name, {{"CVLS", "Cell Values", "*ELEVATION", "(B(16))"}}, records, true);
}

// Very many records of one cell each: memory holds no list that grows with
// the records.
TEST(KelvadorHostile, HundredsOfThousandsOfOneCellRecords) {
  Transfer transfer;
  transfer.cells = grid(1700, 200, 77);
  transfer.replaced["CELL"] = one_cell_records("TESTCEL0.DDF", 1700 * 200, 77);
  std::string dem;
  std::string rows_dem;
  Transfer by_rows;
  by_rows.cells = grid(1700, 200, 77);
  ASSERT_EQ(convert_here(by_rows, &rows_dem).exit_code, 0);
  const auto result = convert_here(std::move(transfer), &dem);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(dem == rows_dem) << "the DEMs differ";
  if (!test_support::sanitized_build()) {
    EXPECT_LT(result.peak_kib, 24 * 1024);
  }
  EXPECT_LT(result.cpu_seconds, 10.0);
}

// One field of eight million 8-bit values: its values take no node each.
TEST(KelvadorHostile, OneFieldOfMillionsOfByteValues) {
  const std::size_t count = std::size_t{8} << 20;
  const std::vector<ModuleField> fields = {{"CVLS", "Cell Values", "*ELEVATION", "(B(8))"}};
  Transfer transfer;
  transfer.replaced["CELL"] =
      kelvador_fixture::module_file("TESTCEL0.DDF", fields, {{{"CVLS", std::string(count, '\x05') + FT}}});
  const auto result = convert_here(std::move(transfer));
  // Eight-bit values are no cells: the store stays empty and the run fails.
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("the cell module holds 0 cells"), std::string::npos) << result.err;
  if (!test_support::sanitized_build()) {
    EXPECT_LT(result.peak_kib, 48 * 1024);
  }
}

TEST(KelvadorHostile, BillionsOfColumnsPrintNoStars) {
  Transfer transfer;
  transfer.nrow.assign(1, '0');
  transfer.ncol = "2000000000";
  const auto result = convert_here(transfer);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out.find('*'), std::string::npos);
  EXPECT_EQ(result.err, "kelvador: the transfer has 2000000000 columns; 999999 is the most a DEM header holds\n");
}

// Cells so small or so large that the grid origin's whole cells leave the
// 32-bit range: the profiles would stand in the wrong place.
TEST(KelvadorHostile, CellSizesThatPutTheGridOriginOutOfRange) {
  for (const char* size : {"1e-300", "1e-320"}) {
    SCOPED_TRACE(size);
    Transfer transfer;
    transfer.xhrs = size;
    transfer.yhrs = size;
    const auto result = convert_here(transfer);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("kelvador: the grid origin does not fit a whole number of cells"), std::string::npos)
        << result.err;
  }
}

// A cell record that announces a field area of 900 MB is refused before
// it is read, in a short file as in a sparse one that holds it all: no
// memory or time of its size, and the reason says what it was.
TEST(KelvadorHostile, ACellRecordOfMoreThan64MiBIsRefusedBeforeItIsRead) {
  const long long area = 900000000;
  for (const bool sparse : {false, true}) {
    SCOPED_TRACE(sparse ? "a sparse file holding the record, which announces leader reuse" : "a short file");
    ddf_writer::RecordOptions options;
    options.leader_id = sparse ? 'R' : 'D';
    options.layout = ddf_walk::wide_layout;
    std::string record = ddf_walk::record_with({{"CVLS", ddf_writer::int16_be(100) + ddf_writer::int16_be(200) + FT}},
                                               options);
    ddf_walk::announce_field_area(record, area);
    const std::string module =
        ddf_walk::ddr_with({ddf_walk::describe("CVLS", "1600;&", "*ELEVATION", "(B(16))")}) + record;
    test_support::TempDir dir;
    Transfer transfer;
    transfer.replaced["CELL"] = module;
    kelvador_fixture::write_transfer(transfer, dir.path());
    if (sparse) std::filesystem::resize_file(dir.path() / "TESTCEL0.DDF", module.size() + area);
    const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "kelvador: cannot read TESTCEL0.DDF: a data record is larger than 64 MiB, more than any module holds\n");
    if (!test_support::sanitized_build()) {
      EXPECT_LT(result.peak_kib, 24 * 1024);
    }
    EXPECT_LT(result.cpu_seconds, 5.0);
  }
}

}  // namespace
