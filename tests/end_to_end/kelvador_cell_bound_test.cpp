// A cell module that holds more cells than the grid: the store takes the
// grid's rows x columns cells and no more, the reading stops at the first
// cell beyond them, and the run fails with the store's reason. The modules
// are made cheaply: holes in a sparse file stand for the cells no run reads.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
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

const std::string FT(1, ddf_writer::field_terminator);

constexpr int grid_rows = 472;
constexpr int grid_columns = 339;
constexpr std::int64_t grid_store_bytes = std::int64_t{9} * grid_rows * grid_columns;

// The 0001 field of a record: its number in seven digits.
std::string record_id(int number) {
  std::string digits = std::to_string(number);
  return std::string(7 - digits.size(), '0') + digits + FT;
}

// A cell module of records of cells_per_record 16-bit cells each, the first
// announcing leader reuse so the others are bare field areas. Only the
// first record is written whole; the cells of the others are holes (zeros).
void write_sparse_cell_module(const fs::path& path, int records, std::int64_t cells_per_record) {
  const std::string cells(static_cast<std::size_t>(2 * cells_per_record), '\0');
  const std::string head = kelvador_fixture::module_file(
      path.filename().string(), {{"CVLS", "Cell Values", "*ELEVATION", "(B(16))"}}, {{{"CVLS", cells + FT}}}, true);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
  const std::int64_t area = 8 + 2 * cells_per_record + 1;
  for (int record = 2; record <= records; ++record) {
    const auto start = static_cast<off_t>(static_cast<std::int64_t>(head.size()) + (record - 2) * area);
    const std::string id = record_id(record);
    ASSERT_EQ(::pwrite(fd, id.data(), id.size(), start), 8);
    ASSERT_EQ(::pwrite(fd, FT.data(), 1, start + area - 1), 1);
  }
  ::close(fd);
}

struct BoundCase {
  std::string what;
  std::function<void(Transfer&, const fs::path&)> make;
  std::string reason;
};

TEST(KelvadorCellBound, AModuleOfFarMoreCellsThanTheGridStopsAtTheGrid) {
  const BoundCase cases[] = {
      {"999,999,000 cells in 250 records of 3,999,996",
       [](Transfer& t, const fs::path& dir) {
         t.dropped.insert("CELL");
         write_sparse_cell_module(dir / "TESTCEL0.DDF", 250, 3999996);
       },
       // The first record's cells but its last come at once.
       "kelvador: the cell module holds at least 3999995 cells, but the grid of 472 rows and 339 columns has "
       "160008\n"},
      {"1000 rows, each record's ROWI and COLI where it lands",
       [](Transfer& t, const fs::path&) { t.cells.assign(1000, std::vector<int>(grid_columns, 7)); },
       "kelvador: the cell module holds at least 160346 cells, but the grid of 472 rows and 339 columns has "
       "160008\n"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir dir;
    Transfer transfer;
    transfer.nrow = std::to_string(grid_rows);
    transfer.ncol = std::to_string(grid_columns);
    c.make(transfer, dir.path());
    kelvador_fixture::write_transfer(transfer, dir.path());
    transfer = Transfer{};
    const auto result = kelvador_fixture::run_kelvador(dir.path(), {"TEST", "out", "L0"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, c.reason);
    // The profiles are written from the grid's cells, as always.
    EXPECT_NE(result.out.find("   Quad Boundary \n"), std::string::npos) << result.out;
    EXPECT_EQ(fs::file_size(dir.path() / "random.fil"), static_cast<std::uintmax_t>(grid_store_bytes));
    EXPECT_FALSE(fs::exists(dir.path() / "out.dem"));
    // Generous: reading the module to its end would take far longer.
    EXPECT_LT(result.cpu_seconds, 20.0);
    if (!test_support::sanitized_build()) {
      EXPECT_LT(result.peak_kib, 64 * 1024);
    }
  }
}

}  // namespace
