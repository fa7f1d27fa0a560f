// Hostile surroundings: a store or DEM name that is a symbolic link, closed
// standard streams, endless or endless-looking prompt input, a full output
// device, and signals in the middle of a run. None of them makes a run
// overwrite what it must not, mix the DEM with other output, hang, or leave
// a half-written DEM under the final name.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kelvador_fixture.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using kelvador_fixture::Transfer;

// The base name, output name and cell identifier of a normal run, which writes out.dem. The prompt
// test passes an empty list instead, so that the answers come from standard input.
const std::vector<std::string> arguments = {"TEST", "out", "L0"};

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next step. Binary mode keeps "\r\n" as written.
void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The DEM of the default transfer converted undisturbed.
std::string plain_dem() {
  // A folder of its own keeps this reference run away from the files of the calling test.
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  // EXPECT, since gtest's ASSERT macros only compile in functions that return void.
  EXPECT_EQ(kelvador_fixture::run_kelvador(dir.path(), arguments).exit_code, 0);
  return test_support::read_file(dir.path() / "out.dem");
}

// Looks at the direct entries of dir only, not into its subfolders. The name must begin with the
// prefix: ".kelvador-x" counts, "out.kelvador-x" does not.
bool no_temporary_dem(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind(".kelvador-", 0) == 0) return false;
  return true;
}

TEST(KelvadorEnvironment, ASymbolicLinkInPlaceOfTheStoreIsRefused) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  write_text(dir.path() / "precious", "keep me");
  // The relative target is resolved from the link's own folder, so it names the file beside it.
  fs::create_symlink("precious", dir.path() / "random.fil");
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.out.find("\nERROR OPENING Random access FILE 'random.fil'\n"), std::string::npos);
  EXPECT_EQ(result.err, "kelvador: random.fil is a symbolic link; the cell store is not written through one\n");
  // Writing through the link would have changed this file, not the link.
  EXPECT_EQ(test_support::read_file(dir.path() / "precious"), "keep me");
  EXPECT_TRUE(no_temporary_dem(dir.path()));
}

TEST(KelvadorEnvironment, ADemNameThatIsTheStoreIsRefused) {
  // With no store yet, out.dem is a dangling link, so there are no two existing files to compare.
  // The refusal must hold in that case too.
  for (const bool store_exists : {false, true}) {
    SCOPED_TRACE(store_exists ? "the store exists" : "no store yet");
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(Transfer{}, dir.path());
    if (store_exists) write_text(dir.path() / "random.fil", "      1\r\n");
    fs::create_symlink("random.fil", dir.path() / "out.dem");
    const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "kelvador: out.dem and random.fil are one file; the DEM must not replace the cell store\n");
    // is_symlink looks at the link itself, so this fails if a regular file was put in its place.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "out.dem"));
    // A store that was there keeps its one record, and where there was none nothing may have been
    // written through the link.
    EXPECT_EQ(test_support::read_file(dir.path() / "random.fil"), store_exists ? "      1\r\n" : "");
    EXPECT_TRUE(no_temporary_dem(dir.path()));
  }
}

// A link the user made names where the DEM goes: its target is replaced.
TEST(KelvadorEnvironment, ADemNameThatIsALinkReplacesItsTarget) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  fs::create_directory(dir.path() / "elsewhere");
  write_text(dir.path() / "elsewhere" / "real.dem", "old");
  fs::create_symlink("elsewhere/real.dem", dir.path() / "out.dem");
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
  EXPECT_EQ(result.exit_code, 0);
  // Renaming a finished file onto out.dem itself would have turned the link into a regular file.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "out.dem"));
  EXPECT_EQ(test_support::read_file(dir.path() / "elsewhere" / "real.dem"), plain_dem());
  // The helper does not descend, so the target's folder is the one to check.
  EXPECT_TRUE(no_temporary_dem(dir.path() / "elsewhere"));
}

TEST(KelvadorEnvironment, WithStandardOutputClosedTheDemHoldsOnlyTheDem) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  test_support::RunOptions options;
  // POSIX gives a newly opened file the lowest free descriptor. With 1 free, the DEM could receive
  // it, and console text would then land in the DEM. The byte comparison below would show that.
  options.stdout_closed = true;
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments, options);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), plain_dem());
}

TEST(KelvadorEnvironment, PromptInputThatNeverEndsAWordEndsTheRun) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  test_support::RunOptions zeros;
  // Gives NUL bytes without end: neither a newline nor an end of file ever stops the reading.
  zeros.stdin_file = "/dev/zero";
  const auto from_zero = kelvador_fixture::run_kelvador(dir.path(), {}, zeros);
  EXPECT_EQ(from_zero.exit_code, 1);
  // Only the start of the message is compared; the whole of it is printed if the test fails.
  EXPECT_NE(from_zero.err.find("kelvador: cannot find the transfer"), std::string::npos) << from_zero.err;

  test_support::RunOptions long_word;
  // 1048576 + 10 = 1048586 bytes, ten more than the limit the message names, with no white space
  // to end the word.
  long_word.input = std::string((std::size_t{1} << 20) + 10, 'a');
  const auto from_long = kelvador_fixture::run_kelvador(dir.path(), {}, long_word);
  EXPECT_EQ(from_long.exit_code, 1);
  EXPECT_EQ(from_long.err, "kelvador: the answer to a prompt is longer than 1048576 bytes\n");
  // 64 * 1024 KiB is 64 MiB, a bound on the peak memory of the run that got the long answer.
  EXPECT_LT(from_long.peak_kib, 64 * 1024);
}

TEST(KelvadorEnvironment, AFullOutputDeviceFailsTheRunAfterACompleteDem) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  test_support::RunOptions full;
  // Opening this device succeeds, but each write to it fails with ENOSPC, the error whose text the
  // messages below end with.
  full.stdout_file = "/dev/full";
  const auto converted = kelvador_fixture::run_kelvador(dir.path(), arguments, full);
  EXPECT_EQ(converted.exit_code, 1);
  EXPECT_EQ(converted.err, "kelvador: cannot write standard output: No space left on device\n");
  // Exit code 1 does not mean there is no DEM here: the file is whole although the console text
  // was lost.
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), plain_dem());

  // The dump program keeps the same rule, with its own name in front of the message.
  const auto dumped = test_support::run({(test_support::binary_dir() / "ddfdump").string(),
                                         (dir.path() / "TESTIDEN.DDF").string()},
                                        dir.path(), full);
  EXPECT_EQ(dumped.exit_code, 1);
  EXPECT_EQ(dumped.err, "ddfdump: cannot write standard output: No space left on device\n");
}

// Killed while it writes, a run leaves the old DEM under the final name and
// no temporary file.
TEST(KelvadorEnvironment, SignalsLeaveTheOldDemInPlace) {
  test_support::TempDir dir;
  Transfer transfer;
  // 1700 * 400 = 680000 values make the run long enough for a signal to meet it while it writes.
  transfer.cells.assign(1700, std::vector<int>(400, 100));
  kelvador_fixture::write_transfer(transfer, dir.path());
  int interrupted = 0;
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    // Written anew each round, because a run that finished before its signal has replaced the old
    // text.
    write_text(dir.path() / "out.dem", "old");
    test_support::RunOptions options;
    // This runs on a thread beside the child. It polls up to 2000 times, a millisecond or more
    // apart, then sends the signal in any case. run() joins that thread before it reaps the child,
    // so a late signal meets a zombie and not another process with the same id.
    options.while_running = [&dir, signal_number](pid_t pid) {
      // Once the temporary DEM is there, the run is under way.
      for (int i = 0; i < 2000 && no_temporary_dem(dir.path()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ::kill(pid, signal_number);
    };
    const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments, options);
    if (result.exit_code == 0) continue;  // it finished first: nothing to see
    ++interrupted;
    // run() reports death by a signal as 128 plus its number, so SIGTERM, which is 15, gives 143.
    EXPECT_EQ(result.exit_code, 128 + signal_number);
    EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), "old");
    EXPECT_TRUE(no_temporary_dem(dir.path()));
  }
  // Rounds that finished first check nothing, so without this the test could pass without having
  // seen an interrupted run.
  EXPECT_GT(interrupted, 0) << "every run finished before its signal came";
  write_text(dir.path() / "out.dem", "old");
  test_support::RunOptions broken;
  // Standard output becomes a pipe whose reading end is closed, so a write raises SIGPIPE. No
  // timing is involved, and the result is checked without a way out.
  broken.stdout_broken = true;
  const auto piped = kelvador_fixture::run_kelvador(dir.path(), arguments, broken);
  EXPECT_EQ(piped.exit_code, 128 + SIGPIPE);
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), "old");
  EXPECT_TRUE(no_temporary_dem(dir.path()));
}

}  // namespace
