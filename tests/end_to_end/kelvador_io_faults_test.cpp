// Failing reads, writes, seeks and allocations, one at a time: the n-th of
// its kind fails, for every n a clean run reaches. Every run either makes
// the DEM a clean run makes, or ends with exit code 1 and a reason, leaves
// no temporary file or folder, and keeps the DEM that was there before.
// (libarchive ends the process itself when it runs out of memory, with a
// line of its own: that is the reason then.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/archive_writer.h"
#include "support/ddf_writer.h"
#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string old_dem = "the DEM of an earlier run\n";

test_support::RunOptions with_faults(const std::string& fault, const std::string& counts = "",
                                     const fs::path& temporary = {}) {
  test_support::RunOptions options = kelvador_fixture::with_fault(fault);
  if (!temporary.empty()) options.environment.push_back("TMPDIR=" + temporary.string());
  if (!counts.empty()) options.environment.push_back("KELVADOR_FAULT_COUNTS=" + counts);
  return options;
}

// The reads, writes, seeks and allocations the preloaded library wrote
// into the file counts; the file goes.
std::vector<unsigned long long> counts_in(const fs::path& counts) {
  std::ifstream in(counts);
  std::vector<unsigned long long> n(4, 0);
  in >> n[0] >> n[1] >> n[2] >> n[3];
  in.close();
  fs::remove(counts);
  return n;
}

// Reads, writes, seeks and allocations of a run, as the preloaded library
// counted them.
std::vector<unsigned long long> operation_counts(const fs::path& dir, const std::vector<std::string>& arguments) {
  const fs::path counts = dir / "counts";
  const auto result = kelvador_fixture::run_kelvador(dir, arguments, with_faults("none", counts.string()));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return counts_in(counts);
}

// Files of dir that a run made and left: none but the DEM and the store.
std::vector<std::string> left_behind(const fs::path& dir, const std::vector<std::string>& inputs) {
  std::vector<std::string> names;
  for (const std::string& name : test_support::file_names(dir)) {
    if (name == "out.dem" || name == "random.fil") continue;
    if (std::find(inputs.begin(), inputs.end(), name) == inputs.end()) names.push_back(name);
  }
  return names;
}

// A fault for every operation of every kind that a clean run counted,
// "read:1" first. Under the sanitizers (which also find any leak on the way
// out) the allocator is theirs, and allocations are not failed.
std::vector<std::string> every_fault(const std::vector<unsigned long long>& counts) {
  const char* kinds[] = {"read", "write", "seek", "alloc"};
  std::vector<std::string> faults;
  for (std::size_t kind = 0; kind < 4; ++kind) {
    if (kind == 3 && test_support::sanitized_build()) continue;
    for (unsigned long long n = 1; n <= counts[kind]; ++n)
      faults.push_back(std::string(kinds[kind]) + ":" + std::to_string(n));
  }
  return faults;
}

// Runs the conversion in dir once for every fault of every_fault.
void fail_each_operation(const fs::path& dir, const std::vector<std::string>& arguments) {
  ASSERT_EQ(kelvador_fixture::run_kelvador(dir, arguments).exit_code, 0);
  const std::string clean_dem = test_support::read_file(dir / "out.dem");
  const std::vector<unsigned long long> counts = operation_counts(dir, arguments);
  const std::vector<std::string> inputs = test_support::file_names(dir);
  const test_support::TempDir temporary;
  for (const std::string& fault : every_fault(counts)) {
    SCOPED_TRACE(fault);
    test_support::write_file((dir / "out.dem").string(), old_dem);
    const auto result = kelvador_fixture::run_kelvador(dir, arguments, with_faults(fault, "", temporary.path()));
    EXPECT_EQ(left_behind(dir, inputs), std::vector<std::string>{});
    EXPECT_EQ(test_support::file_names(temporary.path()), std::vector<std::string>{});
    const std::string dem = test_support::read_file(dir / "out.dem");
    if (result.exit_code == 0) {
      EXPECT_TRUE(dem == clean_dem) << "a run that succeeded made another DEM";
      continue;
    }
    EXPECT_EQ(result.exit_code, 1);
    const bool reason = result.err.rfind("kelvador: ", 0) == 0 ||
                        result.err.rfind("Fatal Internal Error in libarchive: ", 0) == 0;
    EXPECT_TRUE(reason) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_EQ(dem, old_dem);
  }
}

TEST(KelvadorIoFaults, EveryFailedOperationOfAConversion) {
  test_support::TempDir dir;
  kelvador_fixture::Transfer transfer;
  transfer.cells = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  kelvador_fixture::write_transfer(transfer, dir.path());
  fail_each_operation(dir.path(), {"TEST", "out", "L0"});
}

TEST(KelvadorIoFaults, EveryFailedOperationOfAConversionFromAnArchive) {
  test_support::TempDir modules;
  kelvador_fixture::write_transfer(kelvador_fixture::Transfer{}, modules.path());
  test_support::TempDir dir;
  archive_writer::write(dir.path() / "TEST.tar.gz", archive_writer::Format::tar_gz,
                        archive_writer::members_of(modules.path()));
  fail_each_operation(dir.path(), {"TEST.tar.gz", "out", "L0"});
}

// ddfdump either prints the walk a clean run prints or says why not.
TEST(KelvadorIoFaults, EveryFailedReadOrSeekOfADump) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(kelvador_fixture::Transfer{}, dir.path());
  const std::vector<std::string> argv = {(test_support::binary_dir() / "ddfdump").string(), "TESTCEL0.DDF"};
  const auto clean = test_support::run(argv, dir.path());
  ASSERT_EQ(clean.exit_code, 0);
  for (const char* kind : {"read", "seek"}) {
    for (int n = 1; n <= 12; ++n) {
      const std::string fault = std::string(kind) + ":" + std::to_string(n);
      SCOPED_TRACE(fault);
      const auto result = test_support::run(argv, dir.path(), with_faults(fault));
      if (result.exit_code == 0) {
        EXPECT_EQ(result.out, clean.out);
        continue;
      }
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_EQ(result.err, "ddfdump: cannot read TESTCEL0.DDF: a read or seek of the file failed\n");
    }
  }
}

// ddfcopy either makes the copy a clean run makes or says why not, keeping
// the file it would have replaced and leaving no temporary file.
TEST(KelvadorIoFaults, EveryFailedOperationOfACopy) {
  test_support::TempDir dir;
  kelvador_fixture::Transfer transfer;
  transfer.cells = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  kelvador_fixture::write_transfer(transfer, dir.path());
  const std::vector<std::string> argv = {(test_support::binary_dir() / "ddfcopy").string(), "TESTCEL0.DDF", "copy.ddf"};
  const std::string original = test_support::read_file(dir.path() / "TESTCEL0.DDF");
  const fs::path counts_file = dir.path() / "counts";
  ASSERT_EQ(test_support::run(argv, dir.path(), with_faults("none", counts_file.string())).exit_code, 0);
  ASSERT_EQ(test_support::read_file(dir.path() / "copy.ddf"), original);
  const std::vector<unsigned long long> counts = counts_in(counts_file);
  const std::vector<std::string> files = test_support::file_names(dir.path());
  for (const std::string& fault : every_fault(counts)) {
    SCOPED_TRACE(fault);
    test_support::write_file((dir.path() / "copy.ddf").string(), "an earlier copy");
    const auto result = test_support::run(argv, dir.path(), with_faults(fault));
    EXPECT_EQ(test_support::file_names(dir.path()), files);
    const std::string copy = test_support::read_file(dir.path() / "copy.ddf");
    if (result.exit_code == 0) {
      EXPECT_TRUE(copy == original) << "a copy that succeeded holds other bytes";
      continue;
    }
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err.rfind("ddfcopy: ", 0), 0u) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_EQ(copy, "an earlier copy");
  }
}

// A grid whose cells take two strips of the store reader: the second is
// read by a second thread while the profiles of the first are written,
// with every signal blocked in it, so that the main thread takes them.
// Without that thread the run makes the same DEM; a read that fails in it
// fails the run as one in hand does, keeping the old DEM.
TEST(KelvadorIoFaults, TheStripReadAheadFallsBackAndFailsAsOneReadInHand) {
  test_support::TempDir dir;
  kelvador_fixture::Transfer transfer;
  transfer.cells.assign(1700, std::vector<int>(1300));
  for (std::size_t row = 0; row < transfer.cells.size(); ++row)
    for (std::size_t column = 0; column < transfer.cells[row].size(); ++column)
      transfer.cells[row][column] = static_cast<int>((row * 7 + column * 13) % 3000);
  kelvador_fixture::write_transfer(transfer, dir.path());
  const std::vector<std::string> arguments = {"TEST", "out", "L0"};
  const auto clean = kelvador_fixture::run_kelvador(dir.path(), arguments);
  ASSERT_EQ(clean.exit_code, 0) << clean.err;
  const std::string clean_dem = test_support::read_file(dir.path() / "out.dem");
  const std::vector<unsigned long long> counts = operation_counts(dir.path(), arguments);
  const std::vector<std::string> inputs = test_support::file_names(dir.path());

  const test_support::TempDir notes;
  const fs::path masks = notes.path() / "threads";
  test_support::RunOptions noted = with_faults("none");
  noted.environment.push_back("KELVADOR_FAULT_THREADS=" + masks.string());
  ASSERT_EQ(kelvador_fixture::run_kelvador(dir.path(), arguments, noted).exit_code, 0);
  EXPECT_EQ(test_support::read_file(masks), "blocked\n");

  const auto unthreaded = kelvador_fixture::run_kelvador(dir.path(), arguments, with_faults("thread:1"));
  EXPECT_EQ(unthreaded.exit_code, 0) << unthreaded.err;
  EXPECT_EQ(unthreaded.out, clean.out);
  EXPECT_EQ(unthreaded.err, clean.err);
  EXPECT_TRUE(test_support::read_file(dir.path() / "out.dem") == clean_dem);

  // The last read is the second strip's, in the second thread.
  test_support::write_file((dir.path() / "out.dem").string(), old_dem);
  const auto failed = kelvador_fixture::run_kelvador(dir.path(), arguments,
                                                     with_faults("read:" + std::to_string(counts[0])));
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.err, "kelvador: cannot read random.fil back: a read or seek of the file failed\n");
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), old_dem);
  EXPECT_EQ(left_behind(dir.path(), inputs), std::vector<std::string>{});
}

// Where the file system cannot exchange two names, the new DEM replaces
// the old one by a rename; either way nothing else is left, a missing DEM
// is made, and a folder in the DEM's place is refused as ever.
TEST(KelvadorIoFaults, TheDemReplacesTheOldOneWithOrWithoutAnExchange) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(kelvador_fixture::Transfer{}, dir.path());
  const std::vector<std::string> arguments = {"TEST", "out", "L0"};
  ASSERT_EQ(kelvador_fixture::run_kelvador(dir.path(), arguments).exit_code, 0);
  const std::string clean_dem = test_support::read_file(dir.path() / "out.dem");
  const std::vector<std::string> inputs = test_support::file_names(dir.path());
  std::string folder_refused;
  for (const char* fault : {"none", "no-exchange"}) {
    SCOPED_TRACE(fault);
    for (const bool old_one : {true, false}) {
      if (old_one) test_support::write_file((dir.path() / "out.dem").string(), old_dem);
      else fs::remove(dir.path() / "out.dem");
      const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments, with_faults(fault));
      EXPECT_EQ(result.exit_code, 0) << result.err;
      EXPECT_TRUE(test_support::read_file(dir.path() / "out.dem") == clean_dem);
      EXPECT_EQ(left_behind(dir.path(), inputs), std::vector<std::string>{});
    }
    fs::remove(dir.path() / "out.dem");
    fs::create_directory(dir.path() / "out.dem");
    const auto refused = kelvador_fixture::run_kelvador(dir.path(), arguments, with_faults(fault));
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err, "");
    if (folder_refused.empty()) folder_refused = refused.err;
    EXPECT_EQ(refused.err, folder_refused);
    EXPECT_TRUE(fs::is_directory(dir.path() / "out.dem"));
    fs::remove(dir.path() / "out.dem");
  }
}

}  // namespace
