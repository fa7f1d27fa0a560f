// Conversions in one folder share the cell store random.fil: the one that
// finds it held waits for it, so each gives the DEM of a run alone.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Compares conversions that share a folder with the same conversions run alone in another. The
// first test takes the lock on random.fil itself, so the wait is forced; the second starts two
// conversions at once and leaves their overlap to chance. The folders lie beside the sample's, so
// one relative path such as ../t/SMPL serves both.
void make_sample(const fs::path& dir, const std::string& rows, const std::string& columns) {
  const auto made = kelvador_fixture::run_make_sample(dir, {rows, columns, "6", "t", "SMPL"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
}

TEST(KelvadorConcurrency, AConversionWaitsForTheOneHoldingTheStore) {
  test_support::TempDir dir;
  make_sample(dir.path(), "30", "20");
  const fs::path alone = dir.path() / "alone";
  fs::create_directory(alone);
  const auto solo = kelvador_fixture::run_kelvador(alone, {"../t/SMPL", "out", "L0"});
  ASSERT_EQ(solo.exit_code, 0);

  const fs::path shared = dir.path() / "shared";
  fs::create_directory(shared);
  // Close-on-exec, so that the conversion started below does not hold the lock too.
  const int held = ::open((shared / "random.fil").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  // The lock lasts until this descriptor is closed, so the conversion cannot get the store before
  // the test lets go.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Atomic because it is read while the thread may still run; waited is plain, so it is read only
  // after the join.
  std::atomic<bool> finished{false};
  test_support::RunResult waited;
  std::thread run([&] {
    waited = kelvador_fixture::run_kelvador(shared, {"../t/SMPL", "out", "L0"});
    finished = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_FALSE(finished) << "the conversion did not wait for the store";
  ::close(held);
  run.join();
  EXPECT_EQ(waited.exit_code, 0);
  // A slow start could also outlast the 400 ms, so this exact line is what shows that the
  // conversion waited.
  EXPECT_EQ(waited.err, "kelvador: waiting for the other conversion in this folder, which holds random.fil\n");
  EXPECT_EQ(waited.out, solo.out);
  EXPECT_EQ(test_support::read_file(shared / "out.dem"), test_support::read_file(alone / "out.dem"));
}

// Which conversion waits, or whether either does, depends on timing, so standard error is not
// compared here.
TEST(KelvadorConcurrency, TwoConversionsStartedTogetherGiveTheDemsOfRunsAlone) {
  test_support::TempDir dir;
  make_sample(dir.path(), "400", "300");
  const auto other = kelvador_fixture::run_make_sample(dir.path(), {"--fill", "350", "280", "8", "u", "OTHR"});
  ASSERT_EQ(other.exit_code, 0);
  const fs::path alone = dir.path() / "alone";
  fs::create_directory(alone);
  ASSERT_EQ(kelvador_fixture::run_kelvador(alone, {"../t/SMPL", "a", "L0"}).exit_code, 0);
  ASSERT_EQ(kelvador_fixture::run_kelvador(alone, {"../u/OTHR", "b", "L0"}).exit_code, 0);
  const fs::path shared = dir.path() / "shared";
  fs::create_directory(shared);
  test_support::RunResult first;
  test_support::RunResult second;
  // Each thread fills its own result, and the names a and b keep the DEMs apart, so random.fil is
  // the output both runs use.
  std::thread a([&] { first = kelvador_fixture::run_kelvador(shared, {"../t/SMPL", "a", "L0"}); });
  std::thread b([&] { second = kelvador_fixture::run_kelvador(shared, {"../u/OTHR", "b", "L0"}); });
  a.join();
  b.join();
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(test_support::read_file(shared / "a.dem"), test_support::read_file(alone / "a.dem"));
  EXPECT_EQ(test_support::read_file(shared / "b.dem"), test_support::read_file(alone / "b.dem"));
}

}  // namespace
