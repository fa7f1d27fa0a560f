// The names users give a transfer: its base name as the files have it in
// upper or lower case, a lower-case cell identifier, the path of its
// catalog, its folder, or an archive holding it. Each converts to the bytes
// of the plain run; what cannot be found or is hostile fails with a reason
// and leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "kelvador_fixture.h"
#include "name_case.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using archive_writer::Format;
using archive_writer::Member;

// The files a run leaves, beside the console and its exit code.
struct Outcome {
  test_support::RunResult result;
  std::string dem;
  std::string store;
};

// A sample transfer in dir/SMPL, a scratch folder for temporary files,
// and conversions run in folders of their own.
class Naming : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto made = test_support::run({(test_support::binary_dir() / "make_sample").string(), "--fill", "23", "17",
                                         "4", "SMPL", "SMPL"},
                                        dir_.path());
    ASSERT_EQ(made.exit_code, 0) << made.err;
    fs::create_directory(scratch());
  }

  fs::path path(const std::string& name) const { return dir_.path() / name; }
  fs::path scratch() const { return dir_.path() / "scratch"; }

  // Converts with these arguments in a new folder beside the transfer.
  Outcome convert(const std::string& base, const std::string& cell_id = "L0") {
    const fs::path cwd = path("run" + std::to_string(++runs_));
    fs::create_directory(cwd);
    test_support::RunOptions options;
    options.environment = {"TMPDIR=" + scratch().string()};
    Outcome run;
    run.result = kelvador_fixture::run_kelvador(cwd, {base, "out", cell_id}, options);
    run.dem = test_support::read_file(cwd / "out.dem");
    run.store = test_support::read_file(cwd / "random.fil");
    return run;
  }

  bool scratch_is_empty() const { return fs::is_empty(scratch()); }

 private:
  test_support::TempDir dir_;
  int runs_ = 0;
};

// A copy of the sample's files with each name changed by rename.
void copy_renamed(const fs::path& from, const fs::path& to, const std::function<std::string(std::string)>& rename) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from))
    fs::copy_file(entry.path(), to / rename(entry.path().filename().string()));
}

TEST_F(Naming, EveryWayOfNamingTheTransferGivesTheBytesOfThePlainRun) {
  const Outcome plain = convert("../SMPL/SMPL");
  ASSERT_EQ(plain.result.exit_code, 0) << plain.result.out;
  copy_renamed(path("SMPL"), path("lower"), lower_case);
  archive_writer::write(path("t.tar.gz"), Format::tar_gz, archive_writer::members_of(path("SMPL"), "SMPL/"));
  archive_writer::write(path("t.tgz"), Format::tar_gz, archive_writer::members_of(path("SMPL")));
  archive_writer::write(path("t.TAR"), Format::tar, archive_writer::members_of(path("SMPL"), "a/b/"));
  archive_writer::write(path("t.zip"), Format::zip, archive_writer::members_of(path("lower")));
  struct Way {
    const char* what;
    std::string base;
    std::string cell_id;
  };
  const Way ways[] = {
      {"lower-case copy, lower-case cell identifier", "../lower/smpl", "l0"},
      {"lower-case copy", "../lower/smpl", "L0"},
      {"lower-case cell identifier", "../SMPL/SMPL", "l0"},
      {"catalog path", "../SMPL/SMPLCATD.DDF", "L0"},
      {"lower-case catalog path", "../lower/smplcatd.ddf", "L0"},
      {"folder", "../SMPL", "L0"},
      {"folder with a slash", "../lower/", "l0"},
      {".tar.gz with a folder", "../t.tar.gz", "L0"},
      {".tgz", "../t.tgz", "L0"},
      {".tar with folders", "../t.TAR", "L0"},
      {".zip of lower-case names", "../t.zip", "L0"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    const Outcome run = convert(way.base, way.cell_id);
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(run.result.out, plain.result.out);
    EXPECT_EQ(run.dem, plain.dem);
    EXPECT_EQ(run.store, plain.store);
    EXPECT_EQ(run.result.err, "");
    EXPECT_TRUE(scratch_is_empty());
  }
}

// The message of the plain run stands; standard error says what was tried.
TEST_F(Naming, NothingFoundKeepsTheMessageAndSaysWhatWasTried) {
  const Outcome run = convert("NONE");
  EXPECT_EQ(run.result.exit_code, 1);
  EXPECT_EQ(kelvador_fixture::without_banner(run.result.out), "\nCAN'T OPEN 'DEM' IDEN FILE NONEIDEN.DDF");
  EXPECT_EQ(run.result.err,
            "kelvador: cannot find the transfer NONE: neither NONEIDEN.DDF nor NONEiden.ddf exists, and NONE is no "
            "catalog (a file ending in CATD.DDF), folder or archive (.tar.gz, .tgz, .tar, .zip)\n");
  EXPECT_TRUE(run.dem.empty());
}

TEST_F(Naming, MoreThanOneTransferIsAnErrorThatListsThem) {
  copy_renamed(path("SMPL"), path("two"), [](std::string name) { return name; });
  copy_renamed(path("SMPL"), path("two"), [](const std::string& name) { return "B2" + name.substr(4); });
  archive_writer::write(path("two.tar.gz"), Format::tar_gz, archive_writer::members_of(path("two")));
  for (const std::string& base : {std::string("../two"), std::string("../two.tar.gz")}) {
    SCOPED_TRACE(base);
    const Outcome run = convert(base);
    EXPECT_EQ(run.result.exit_code, 1);
    EXPECT_EQ(kelvador_fixture::without_banner(run.result.out), "\nCAN'T OPEN 'DEM' IDEN FILE " + base + "IDEN.DDF");
    const std::string holder = base == "../two" ? "folder" : "archive";
    EXPECT_EQ(run.result.err,
              "kelvador: the " + holder + " " + base + " holds more than one transfer (B2, SMPL); name one of them\n");
    EXPECT_TRUE(scratch_is_empty());
  }
}

// Archives that must be refused leave no file outside their temporary
// folder, and no temporary folder behind.
TEST_F(Naming, HostileArchivesAreRefusedAndLeaveNothingBehind) {
  std::vector<Member> transfer = archive_writer::members_of(path("SMPL"));
  const std::string outside = path("outside.DDF").string();
  struct Hostile {
    const char* what;
    Member member;
    std::string reason;
  };
  const Hostile hostile[] = {
      {"a name that steps out", archive_writer::file("../../outside.DDF", "x"),
       "the archive member ../../outside.DDF reaches outside its folder"},
      {"an absolute name", archive_writer::file(outside, "x"),
       "the archive member " + outside + " reaches outside its folder"},
      {"a symbolic link", archive_writer::symbolic_link("SMPLXREF.DDF", outside),
       "the archive member SMPLXREF.DDF is a link, not a module"},
      {"a hard link", archive_writer::hard_link("LINKIDEN.DDF", "SMPLIDEN.DDF"),
       "the archive member LINKIDEN.DDF is a link, not a module"},
      {"two modules of one name", archive_writer::file("again/SMPLIDEN.DDF", "x"),
       "the archive holds two modules named SMPLIDEN.DDF"},
  };
  for (const Hostile& h : hostile) {
    SCOPED_TRACE(h.what);
    std::vector<Member> members = transfer;
    members.push_back(h.member);
    archive_writer::write(path("hostile.tar"), Format::tar, members);
    const Outcome run = convert("../hostile.tar");
    EXPECT_EQ(run.result.exit_code, 1);
    EXPECT_EQ(run.result.err, "kelvador: " + h.reason + "\n");
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(scratch_is_empty());
  }
}

}  // namespace
