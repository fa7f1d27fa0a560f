// Hostile surroundings: a store or DEM name that is a symbolic link, closed
// standard streams, endless or endless-looking prompt input, a full output
// device, and signals in the middle of a run. None of them makes a run
// overwrite what it must not, mix the DEM with other output, hang, or leave
// a half-written DEM under the final name.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/archive_writer.h"
#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using kelvador_fixture::no_temporary_dem;
using kelvador_fixture::Transfer;

const std::vector<std::string> arguments = {"TEST", "out", "L0"};

// The DEM of the default transfer converted undisturbed.
std::string plain_dem() {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  EXPECT_EQ(kelvador_fixture::run_kelvador(dir.path(), arguments).exit_code, 0);
  return test_support::read_file(dir.path() / "out.dem");
}

TEST(KelvadorEnvironment, ASymbolicLinkInPlaceOfTheStoreIsRefused) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  test_support::write_file(dir.path() / "precious", "keep me");
  fs::create_symlink("precious", dir.path() / "random.fil");
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.out.find("\nERROR OPENING Random access FILE 'random.fil'\n"), std::string::npos);
  EXPECT_EQ(result.err, "kelvador: random.fil is a symbolic link; the cell store is not written through one; " +
                            kelvador_fixture::store_advice(dir.path()) + "\n");
  EXPECT_EQ(test_support::read_file(dir.path() / "precious"), "keep me");
  EXPECT_TRUE(no_temporary_dem(dir.path()));
}

// A second name of the store's file (a hard link) is refused like a
// symbolic link: the file behind it keeps its bytes. When that name is the
// DEM's, the earlier DEM stays too.
TEST(KelvadorEnvironment, AStoreOfMoreThanOneNameIsRefused) {
  struct Other {
    const char* name;
    std::string reason;
    bool store_advice;  // the reason says where the store is made
  };
  const Other others[] = {
      {"precious", "random.fil has 2 links (another name for the same file); the cell store is not written through one",
       true},
      {"out.dem", "out.dem and random.fil are one file; the DEM must not replace the cell store", false},
  };
  for (const Other& other : others) {
    SCOPED_TRACE(other.name);
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(Transfer{}, dir.path());
    test_support::write_file(dir.path() / other.name, "keep me");
    fs::create_hard_link(dir.path() / other.name, dir.path() / "random.fil");
    const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.out.find("\nERROR OPENING Random access FILE 'random.fil'\n"), std::string::npos);
    EXPECT_EQ(result.err, "kelvador: " + other.reason +
                              (other.store_advice ? "; " + kelvador_fixture::store_advice(dir.path()) : "") + "\n");
    EXPECT_EQ(test_support::read_file(dir.path() / other.name), "keep me");
    EXPECT_EQ(fs::hard_link_count(dir.path() / "random.fil"), 2u);
    EXPECT_TRUE(no_temporary_dem(dir.path()));
  }
}

// A module that is, or leads to, a FIFO, a device or a folder is refused at
// once, naming what it is: a FIFO without a writer would hold the run for
// ever. The time bound makes a run that waits fail the test.
TEST(KelvadorEnvironment, ModulesThatAreNoRegularFilesAreRefusedWithoutAWait) {
  struct Kind {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* words;
  };
  const Kind kinds[] = {
      {"a FIFO", [](const fs::path& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }, "a FIFO"},
      {"a link to a FIFO",
       [](const fs::path& name) {
         ASSERT_EQ(::mkfifo((name.string() + ".fifo").c_str(), 0600), 0);
         fs::create_symlink(name.filename().string() + ".fifo", name);
       },
       "a FIFO"},
      {"a link to a device", [](const fs::path& name) { fs::create_symlink("/dev/zero", name); }, "a character device"},
      {"a folder", [](const fs::path& name) { fs::create_directory(name); }, "a directory"},
      {"a link to a folder",
       [](const fs::path& name) {
         fs::create_directory(name.string() + ".d");
         fs::create_directory_symlink(name.filename().string() + ".d", name);
       },
       "a directory"},
  };
  for (const char* module : {"IDEN", "XREF", "CELL"}) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(module) + " as " + kind.what);
      test_support::TempDir dir;
      Transfer transfer;
      transfer.dropped.insert(module);
      kelvador_fixture::write_transfer(transfer, dir.path());
      const std::string name = kelvador_fixture::transfer_module_name(transfer, module);
      kind.make(dir.path() / name);
      test_support::RunOptions options;
      options.timeout_seconds = 60;
      const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments, options);
      EXPECT_FALSE(result.timed_out);
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_EQ(result.err,
                "kelvador: cannot open " + name + ": it is " + kind.words + ", not a regular file\n");
      EXPECT_TRUE(no_temporary_dem(dir.path()));
    }
  }
}

TEST(KelvadorEnvironment, ADemNameThatIsTheStoreIsRefused) {
  for (const bool store_exists : {false, true}) {
    SCOPED_TRACE(store_exists ? "the store exists" : "no store yet");
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(Transfer{}, dir.path());
    if (store_exists) test_support::write_file(dir.path() / "random.fil", "      1\r\n");
    fs::create_symlink("random.fil", dir.path() / "out.dem");
    const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "kelvador: out.dem and random.fil are one file; the DEM must not replace the cell store\n");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "out.dem"));
    EXPECT_EQ(test_support::read_file(dir.path() / "random.fil"), store_exists ? "      1\r\n" : "");
    EXPECT_TRUE(no_temporary_dem(dir.path()));
  }
}

// A link the user made names where the DEM goes: its target is replaced.
TEST(KelvadorEnvironment, ADemNameThatIsALinkReplacesItsTarget) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  fs::create_directory(dir.path() / "elsewhere");
  test_support::write_file(dir.path() / "elsewhere" / "real.dem", "old");
  fs::create_symlink("elsewhere/real.dem", dir.path() / "out.dem");
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "out.dem"));
  EXPECT_EQ(test_support::read_file(dir.path() / "elsewhere" / "real.dem"), plain_dem());
  EXPECT_TRUE(no_temporary_dem(dir.path() / "elsewhere"));
}

TEST(KelvadorEnvironment, WithStandardOutputClosedTheDemHoldsOnlyTheDem) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  test_support::RunOptions options;
  options.stdout_closed = true;
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments, options);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), plain_dem());
}

TEST(KelvadorEnvironment, PromptInputThatNeverEndsAWordEndsTheRun) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  test_support::RunOptions zeros;
  zeros.stdin_file = "/dev/zero";
  const auto from_zero = kelvador_fixture::run_kelvador(dir.path(), {}, zeros);
  EXPECT_EQ(from_zero.exit_code, 1);
  EXPECT_NE(from_zero.err.find("kelvador: cannot find the transfer"), std::string::npos) << from_zero.err;

  test_support::RunOptions long_word;
  long_word.input = std::string((std::size_t{1} << 20) + 10, 'a');
  const auto from_long = kelvador_fixture::run_kelvador(dir.path(), {}, long_word);
  EXPECT_EQ(from_long.exit_code, 1);
  EXPECT_EQ(from_long.err, "kelvador: the answer to a prompt is longer than 1048576 bytes\n");
  EXPECT_LT(from_long.peak_kib, 64 * 1024);
}

TEST(KelvadorEnvironment, AFullOutputDeviceFailsTheRunAfterACompleteDem) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  test_support::RunOptions full;
  full.stdout_file = "/dev/full";
  const auto converted = kelvador_fixture::run_kelvador(dir.path(), arguments, full);
  EXPECT_EQ(converted.exit_code, 1);
  EXPECT_EQ(converted.err, "kelvador: cannot write standard output: No space left on device\n");
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), plain_dem());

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
  transfer.cells.assign(1700, std::vector<int>(400, 100));
  kelvador_fixture::write_transfer(transfer, dir.path());
  int interrupted = 0;
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    test_support::write_file(dir.path() / "out.dem", "old");
    test_support::RunOptions options;
    options.while_running = [&dir, signal_number](pid_t pid) {
      // Once the temporary DEM is there, the run is under way.
      for (int i = 0; i < 2000 && no_temporary_dem(dir.path()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ::kill(pid, signal_number);
    };
    const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments, options);
    if (result.exit_code == 0) continue;  // it finished first: nothing to see
    ++interrupted;
    EXPECT_EQ(result.exit_code, 128 + signal_number);
    EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), "old");
    EXPECT_TRUE(no_temporary_dem(dir.path()));
  }
  EXPECT_GT(interrupted, 0) << "every run finished before its signal came";
  test_support::write_file(dir.path() / "out.dem", "old");
  test_support::RunOptions broken;
  broken.stdout_broken = true;
  const auto piped = kelvador_fixture::run_kelvador(dir.path(), arguments, broken);
  EXPECT_EQ(piped.exit_code, 128 + SIGPIPE);
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), "old");
  EXPECT_TRUE(no_temporary_dem(dir.path()));
}

// Holds the lock on random.fil of a folder, as a conversion there does: a
// conversion started in that folder, with its temporary DEM and unpack
// folder made, waits for it until this goes.
class StoreHeld {
 public:
  explicit StoreHeld(const fs::path& dir)
      : descriptor_(::open((dir / "random.fil").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    EXPECT_EQ(::flock(descriptor_, LOCK_EX), 0);
  }
  ~StoreHeld() { ::close(descriptor_); }
  StoreHeld(const StoreHeld&) = delete;
  StoreHeld& operator=(const StoreHeld&) = delete;

 private:
  int descriptor_;
};

// Waits until the run in dir has made its temporary DEM.
bool run_under_way(const fs::path& dir) {
  for (int i = 0; i < 30000; ++i) {
    if (!no_temporary_dem(dir)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// A transfer in an archive, a folder to convert it in, and TMPDIR for its
// unpacking.
class ArchivedRun {
 public:
  ArchivedRun() {
    test_support::TempDir modules;
    kelvador_fixture::write_transfer(Transfer{}, modules.path());
    archive_writer::write(dir_.path() / "TEST.tar.gz", archive_writer::Format::tar_gz,
                          archive_writer::members_of(modules.path()));
    fs::create_directory(scratch());
  }
  const fs::path& dir() const { return dir_.path(); }
  fs::path scratch() const { return dir_.path() / "scratch"; }
  // The run's options: its TMPDIR, no core file, a time bound, and the
  // sanitizers' handlers of fault signals left out, so that the program's
  // own are the ones to test.
  test_support::RunOptions options() const {
    test_support::RunOptions options;
    options.environment = {"TMPDIR=" + scratch().string(), "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0"};
    options.no_core_file = true;
    options.timeout_seconds = 120;
    return options;
  }
  test_support::RunResult convert(const test_support::RunOptions& options) const {
    return kelvador_fixture::run_kelvador(dir(), {"TEST.tar.gz", "out", "L0"}, options);
  }

 private:
  test_support::TempDir dir_;
};

// Every signal whose default ends a process ends a run that way, after
// the temporary DEM and the unpack folder are removed.
TEST(KelvadorEnvironment, EverySignalThatEndsARunRemovesWhatItMade) {
  const ArchivedRun archived;
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,    SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                              SIGSEGV, SIGUSR1, SIGUSR2,   SIGPIPE,   SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                              SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};
  for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) signals.push_back(real_time);
  for (const int signal_number : signals) {
    SCOPED_TRACE(::strsignal(signal_number));
    test_support::write_file(archived.dir() / "out.dem", "old");
    const StoreHeld held(archived.dir());
    test_support::RunOptions options = archived.options();
    options.while_running = [&archived, signal_number](pid_t pid) {
      ::kill(pid, run_under_way(archived.dir()) ? signal_number : SIGKILL);
    };
    const auto result = archived.convert(options);
    EXPECT_EQ(result.exit_code, 128 + signal_number) << result.err;
    EXPECT_EQ(test_support::read_file(archived.dir() / "out.dem"), "old");
    EXPECT_TRUE(no_temporary_dem(archived.dir()));
    EXPECT_EQ(test_support::file_names(archived.scratch()), std::vector<std::string>{});
  }
}

// A signal ignored when the run started (nohup) stays ignored.
TEST(KelvadorEnvironment, ASignalIgnoredAtTheStartStaysIgnored) {
  const ArchivedRun archived;
  const StoreHeld held(archived.dir());
  test_support::RunOptions options = archived.options();
  options.ignored_signals = {SIGHUP};
  options.while_running = [&archived](pid_t pid) {
    if (!run_under_way(archived.dir())) ::kill(pid, SIGKILL);
    ::kill(pid, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(pid, SIGTERM);
  };
  const auto result = archived.convert(options);
  EXPECT_EQ(result.exit_code, 128 + SIGTERM);
  EXPECT_EQ(test_support::file_names(archived.scratch()), std::vector<std::string>{});
}

// libarchive is loaded only when an archive is read: a run on an archive
// whose library cannot be loaded (here a file of that name that is no
// library, found first) fails with a reason that names it; a run on a
// transfer in a folder does not look for it.
TEST(KelvadorEnvironment, AnArchiveLibraryThatCannotBeLoadedIsNamed) {
  const ArchivedRun archived;
  const fs::path libraries = archived.dir() / "libraries";
  fs::create_directory(libraries);
  test_support::write_file(libraries / "libarchive.so.13", "no library");
  test_support::write_file(archived.dir() / "out.dem", "old");
  test_support::RunOptions options = archived.options();
  options.environment.push_back("LD_LIBRARY_PATH=" + libraries.string());
  const auto result = archived.convert(options);
  EXPECT_EQ(result.exit_code, 1);
  const std::string reason = "kelvador: cannot read the archive TEST.tar.gz: libarchive (libarchive.so.13) cannot be loaded: ";
  EXPECT_EQ(result.err.rfind(reason, 0), 0u) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_EQ(test_support::read_file(archived.dir() / "out.dem"), "old");
  EXPECT_TRUE(no_temporary_dem(archived.dir()));
  EXPECT_EQ(test_support::file_names(archived.scratch()), std::vector<std::string>{});

  kelvador_fixture::write_transfer(Transfer{}, archived.dir());
  EXPECT_EQ(kelvador_fixture::run_kelvador(archived.dir(), arguments, options).exit_code, 0);
}

// A write beyond the file-size limit (ulimit -f) fails and the run says
// so, whichever file it was: the cell store or a module unpacked from the
// archive (the DEM's case is among the failures of every run).
TEST(KelvadorEnvironment, AFileSizeLimitEndsTheRunWithAReason) {
  const ArchivedRun archived;
  // A cell store of 20000 records, 180000 bytes, from a cell module of 40 kB.
  test_support::TempDir modules;
  Transfer transfer;
  transfer.cells.assign(200, std::vector<int>(100, 100));
  kelvador_fixture::write_transfer(transfer, modules.path());
  archive_writer::write(archived.dir() / "BIG.tar.gz", archive_writer::Format::tar_gz,
                        archive_writer::members_of(modules.path()));
  struct Limit {
    const char* what;
    long bytes;
    std::string reason;
  };
  const Limit limits[] = {
      {"the cell store", 100000, "kelvador: cannot write random.fil: File too large\n"},
      {"an unpacked module", 30000, "kelvador: cannot write TESTCEL0.DDF into " + archived.scratch().string()},
  };
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.what);
    test_support::write_file(archived.dir() / "out.dem", "old");
    test_support::RunOptions options = archived.options();
    options.fsize_limit = limit.bytes;
    const auto result = kelvador_fixture::run_kelvador(archived.dir(), {"BIG.tar.gz", "out", "L0"}, options);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err.rfind(limit.reason, 0), 0u) << result.err;
    EXPECT_NE(result.err.find("File too large\n"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_EQ(test_support::read_file(archived.dir() / "out.dem"), "old");
    EXPECT_TRUE(no_temporary_dem(archived.dir()));
    EXPECT_EQ(test_support::file_names(archived.scratch()), std::vector<std::string>{});
  }
}

}  // namespace
