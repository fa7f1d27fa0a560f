// Files that cannot be created or written: the run says so by its exit code
// (CI runs as root, so the failures come from a file-size limit or from a
// directory standing where a file would be created).
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/ddf_writer.h"
#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

using kelvador_fixture::Transfer;

const std::vector<std::string> arguments = {"TEST", "out", "L0"};

TEST(KelvadorWriteErrors, DirectoryInPlaceOfTheDemFile) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  std::filesystem::create_directory(dir.path() / "out.dem");
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(kelvador_fixture::without_banner(result.out), "\nERROR OPENING .DEM FILE out.demm");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "random.fil"));
}

TEST(KelvadorWriteErrors, DirectoryInPlaceOfTheCellStore) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  std::filesystem::create_directory(dir.path() / "random.fil");
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(kelvador_fixture::without_banner(result.out),
            kelvador_fixture::default_summary(2, 2) +
                "creating random access file \n"
                "\nERROR OPENING Random access FILE 'random.fil'\n");
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), "");
}

// The DEM file cannot grow past its header: the console is that of a good
// run, the exit code says failure, and the DEM cut short never takes the
// final name: the DEM of an earlier run stays there.
TEST(KelvadorWriteErrors, DemFileCutShortByTheFileSizeLimit) {
  test_support::TempDir full_dir;
  kelvador_fixture::write_transfer(Transfer{}, full_dir.path());
  const auto full = kelvador_fixture::run_kelvador(full_dir.path(), arguments);
  ASSERT_EQ(full.exit_code, 0);

  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  test_support::write_file((dir.path() / "out.dem").string(), "an earlier DEM");
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments, "", 2000);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, full.out);
  EXPECT_EQ(result.err, "kelvador: cannot write out.dem: File too large\n");
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), "an earlier DEM");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 10);
}

// The store of 1700 cells (15300 bytes) does not fit under a limit that
// the DEM file's header would: the store is cut, the DEM writer finds its
// first cell missing, and a DEM made from a store cut short is not kept.
TEST(KelvadorWriteErrors, CellStoreCutShortByTheFileSizeLimit) {
  test_support::TempDir dir;
  Transfer transfer;
  transfer.cells.assign(1700, std::vector<int>{100});
  kelvador_fixture::write_transfer(transfer, dir.path());
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments, "", 14000);
  EXPECT_EQ(result.exit_code, 1);
  const std::string tail = "*icell, row, col = 15291 1700 1 \n *demout*  error from input read \n";
  ASSERT_GE(result.out.size(), tail.size());
  EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "random.fil"), 14000u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.dem"));
  EXPECT_EQ(result.err, "kelvador: cannot write random.fil: File too large\n");
}

// The store is rewritten in place over what an earlier run left and then cut
// to this run's records: a larger store left behind changes nothing, also
// when the file-size limit cuts this run's store short.
TEST(KelvadorWriteErrors, AStoreLeftByALargerRunIsReplacedWhole) {
  test_support::TempDir alone;
  Transfer small;
  kelvador_fixture::write_transfer(small, alone.path());
  ASSERT_EQ(kelvador_fixture::run_kelvador(alone.path(), arguments).exit_code, 0);

  test_support::TempDir dir;
  Transfer large;
  large.cells.assign(1700, std::vector<int>{100});
  kelvador_fixture::write_transfer(large, dir.path());
  ASSERT_EQ(kelvador_fixture::run_kelvador(dir.path(), arguments).exit_code, 0);
  ASSERT_EQ(std::filesystem::file_size(dir.path() / "random.fil"), 15300u);
  kelvador_fixture::write_transfer(small, dir.path());
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(test_support::read_file(dir.path() / "random.fil"), test_support::read_file(alone.path() / "random.fil"));
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), test_support::read_file(alone.path() / "out.dem"));

  kelvador_fixture::write_transfer(large, dir.path());
  ASSERT_EQ(kelvador_fixture::run_kelvador(dir.path(), arguments).exit_code, 0);
  large.cells.front().front() = 200;
  kelvador_fixture::write_transfer(large, dir.path());
  const auto limited = kelvador_fixture::run_kelvador(dir.path(), arguments, "", 14000);
  EXPECT_EQ(limited.exit_code, 1);
  const std::string store = test_support::read_file(dir.path() / "random.fil");
  ASSERT_EQ(store.size(), 14000u);
  EXPECT_EQ(store.substr(0, 9), "    200\r\n");
}

}  // namespace
