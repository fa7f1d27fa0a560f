// ddfcopy: every file the reading walks to its end is copied so that
// ddfdump shows the copy as it shows the original, byte for byte where the
// original is as the writing mode writes (every real file and sample that
// walks cleanly); any other file fails with a reason and leaves no copy.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "sample/sample_parameters.h"
#include "sample/sample_transfer.h"
#include "support/ddf_walk.h"
#include "support/ddf_writer.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string FT(1, ddf_writer::field_terminator);

std::string tool(const char* name) { return (test_support::binary_dir() / name).string(); }

test_support::RunResult ddfcopy(const std::vector<std::string>& args, const fs::path& cwd = ".") {
  std::vector<std::string> argv{tool("ddfcopy")};
  argv.insert(argv.end(), args.begin(), args.end());
  return test_support::run(argv, cwd);
}

test_support::RunResult ddfdump(const fs::path& path) { return test_support::run({tool("ddfdump"), path.string()}, "."); }

// What a copy of in gave: whether ddfcopy succeeded, whether the copy holds
// the same bytes, and whether ddfdump shows both the same.
struct Copied {
  test_support::RunResult run;
  bool same_bytes = false;
  bool same_dump = false;
};

Copied copy_of(const fs::path& in, const fs::path& out) {
  Copied copied;
  copied.run = ddfcopy({in.string(), out.string()});
  if (copied.run.exit_code != 0) return copied;
  copied.same_bytes = test_support::read_file(in) == test_support::read_file(out);
  const auto original = ddfdump(in);
  const auto copy = ddfdump(out);
  copied.same_dump = original.out == copy.out && original.exit_code == copy.exit_code;
  return copied;
}

std::vector<fs::path> ddf_files(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".DDF") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A failure: exit code 1, one line of reason, and no copy left.
void expect_refused(const test_support::RunResult& run, const fs::path& out) {
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err.rfind("ddfcopy: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST(Ddfcopy, RealFilesCopyByteForByte) {
  REQUIRE_DATA("sdts-dem/1107/1107CATD.DDF");
  test_support::TempDir dir;
  int copied = 0;
  for (const fs::path& in : ddf_files(test_support::data_dir())) {
    SCOPED_TRACE(in.string());
    const fs::path out = dir.path() / in.filename();
    const Copied copy = copy_of(in, out);
    if (ddfdump(in).exit_code != 0) {
      // The two schema modules that announce leader reuse and then hold
      // records of other lengths: the reading falls out of step.
      expect_refused(copy.run, out);
      continue;
    }
    ASSERT_EQ(copy.run.exit_code, 0) << copy.run.err;
    EXPECT_TRUE(copy.same_bytes);
    EXPECT_TRUE(copy.same_dump);
    ++copied;
  }
  EXPECT_GE(copied, 60);
}

TEST(Ddfcopy, SampleTransfersCopyByteForByte) {
  test_support::TempDir dir;
  std::vector<sample::SampleParameters> kinds(4);
  kinds[1].real_cells = true;
  kinds[2].fill_ends = true;
  kinds[2].rows = 12;
  kinds[3].rows = 1;
  kinds[3].columns = 1;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const fs::path folder = dir.path() / std::to_string(k);
    for (const std::string& name : sample::write_sample(kinds[k], folder)) {
      SCOPED_TRACE(folder.string() + "/" + name);
      const Copied copy = copy_of(folder / name, dir.path() / "copy.ddf");
      ASSERT_EQ(copy.run.exit_code, 0) << copy.run.err;
      EXPECT_TRUE(copy.same_bytes);
      EXPECT_TRUE(copy.same_dump);
    }
  }
}

// Files the reading walks, written otherwise than the writing mode writes:
// the copy is the writing mode's, and reads the same.
TEST(Ddfcopy, OtherSpellingsCopyToTheSameReading) {
  using ddf_walk::describe;
  const std::string ddr = ddf_walk::ddr_with({describe("TEXT", "1600;&", "A!B", "(A,A)")});
  const std::string record = ddf_walk::record_with({{"TEXT", ddf_writer::units({"a", "b"})}});
  auto patched = [](std::string bytes, std::size_t pos, const std::string& text) {
    ddf_writer::patch(bytes, pos, text);
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"a record length of 0", ddr + patched(record, 0, "00000")},
      {"field positions that are wrong", ddr + patched(record, 24 + 4 + 1, "9")},
      {"a field control length of blanks at level 1",
       ddf_writer::ddr({{"0001", "RECORD ID" + FT}, {"NOTE", "A NOTE" + FT}},
                       [] {
                         ddf_writer::DdrOptions level1;
                         level1.level = '1';
                         level1.field_control_length = "  ";
                         return level1;
                       }()) +
           ddf_writer::data_record({{"0001", "1" + FT}, {"NOTE", "text" + FT}})},
      {"a byte 0 in a description",
       ddf_walk::ddr_with({{"TEXT", std::string("1600;&NAME\x1f" "A!B\x1f(A,A)\0more", 25) + FT}}) + record},
      {"field controls cut short by a byte 0",
       ddf_walk::ddr_with({{"TEXT", std::string("16\0\0;&NAME\x1f" "A!B\x1f(A,A)", 20) + FT}}) + record},
      {"bytes after an end mark", ddr + record + "^ and more"},
      {"empty units of an unformatted field",
       ddf_walk::ddr_with({describe("UNIT", "1600;&", "", "")}) +
           ddf_walk::record_with({{"UNIT", "a\x1f\x1f" "b" + FT}})},
  };
  test_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path in = dir.path() / "in.ddf";
    test_support::write_file(in.string(), c.bytes);
    ASSERT_EQ(ddfdump(in).exit_code, 0);
    const Copied copy = copy_of(in, dir.path() / "out.ddf");
    ASSERT_EQ(copy.run.exit_code, 0) << copy.run.err;
    EXPECT_FALSE(copy.same_bytes);
    EXPECT_TRUE(copy.same_dump);
    // The copy is as the writing mode writes: copied again, it stays.
    const Copied again = copy_of(dir.path() / "out.ddf", dir.path() / "again.ddf");
    EXPECT_TRUE(again.same_bytes);
  }
}

TEST(Ddfcopy, FailuresGiveAReasonAndKeepTheOldFile) {
  test_support::TempDir dir;
  EXPECT_EQ(ddfcopy({}).exit_code, 2);
  EXPECT_EQ(ddfcopy({"a"}).exit_code, 2);
  EXPECT_EQ(ddfcopy({"a", "b", "c"}).exit_code, 2);

  const std::string good = ddf_walk::ddr_with({}) + ddf_walk::record_with({});
  test_support::write_file(dir.file("good.ddf"), good);
  test_support::write_file(dir.file("cut.ddf"), (good + ddf_walk::record_with({})).substr(0, good.size() + 10));
  const test_support::RunResult missing = ddfcopy({dir.file("missing.ddf"), dir.file("out.ddf")});
  expect_refused(missing, dir.path() / "out.ddf");
  EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
  expect_refused(ddfcopy({dir.file("cut.ddf"), dir.file("out.ddf")}), dir.path() / "out.ddf");
  test_support::write_file(dir.file("text.ddf"), "not an ISO 8211 file");
  expect_refused(ddfcopy({dir.file("text.ddf"), dir.file("out.ddf")}), dir.path() / "out.ddf");

  // A failed copy leaves the file it would have replaced as it was.
  test_support::write_file(dir.file("old.ddf"), "an earlier copy");
  EXPECT_EQ(ddfcopy({dir.file("cut.ddf"), dir.file("old.ddf")}).exit_code, 1);
  EXPECT_EQ(test_support::read_file(dir.path() / "old.ddf"), "an earlier copy");
  EXPECT_EQ(ddfcopy({dir.file("good.ddf"), dir.file("old.ddf")}).exit_code, 0);
  EXPECT_EQ(test_support::read_file(dir.path() / "old.ddf"), good);
  fs::create_directory(dir.path() / "folder");
  EXPECT_EQ(ddfcopy({dir.file("good.ddf"), dir.file("folder")}).exit_code, 1);
  EXPECT_EQ(test_support::file_names(dir.path()),
            (std::vector<std::string>{"cut.ddf", "folder", "good.ddf", "old.ddf", "text.ddf"}));

  // A file that is no regular one is written as it is.
  EXPECT_EQ(ddfcopy({dir.file("good.ddf"), "/dev/null"}).exit_code, 0);
  if (fs::exists("/dev/full")) {
    const test_support::RunResult full = ddfcopy({dir.file("good.ddf"), "/dev/full"});
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_EQ(full.err, "ddfcopy: cannot write /dev/full: No space left on device\n");
  }
}

bool no_temporary_copy(const fs::path& dir) {
  const std::vector<std::string> names = test_support::file_names(dir);
  return std::none_of(names.begin(), names.end(), [](const std::string& name) { return name.rfind(".ddfcopy-", 0) == 0; });
}

// A copy a signal ends leaves the old file and no temporary file.
TEST(Ddfcopy, SignalsLeaveTheOldFileInPlace) {
  test_support::TempDir dir;
  sample::SampleParameters large;
  large.rows = 1200;
  large.columns = 2000;
  sample::write_sample(large, dir.path());
  const fs::path in = dir.path() / "SMPLCEL0.DDF";
  int interrupted = 0;
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    test_support::write_file(dir.file("copy.ddf"), "old");
    test_support::RunOptions options;
    options.while_running = [&dir, signal_number](pid_t pid) {
      for (int i = 0; i < 2000 && no_temporary_copy(dir.path()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ::kill(pid, signal_number);
    };
    const auto result = test_support::run({tool("ddfcopy"), in.string(), dir.file("copy.ddf")}, dir.path(), options);
    EXPECT_TRUE(no_temporary_copy(dir.path()));
    if (result.exit_code == 0) continue;  // it finished first
    ++interrupted;
    EXPECT_EQ(result.exit_code, 128 + signal_number);
    // The old file, or (a signal right after the rename) the whole copy.
    const std::string copy = test_support::read_file(dir.path() / "copy.ddf");
    EXPECT_TRUE(copy == "old" || copy == test_support::read_file(in));
  }
  EXPECT_GT(interrupted, 0) << "every copy finished before its signal came";
}

}  // namespace
