// The names users give a transfer: its base name as the files have it in
// upper or lower case, a lower-case cell identifier, the path of its
// catalog or of another of its modules, its folder (the transfer in it or
// one folder down), an archive holding it, or its base name inside a
// folder or archive of several. Each converts to the bytes of the plain
// run; what cannot be found or is hostile fails with a reason and leaves
// nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/src/name_case.h"
#include "support/archive_writer.h"
#include "support/ddf_writer.h"
#include "support/kelvador_fixture.h"
#include "support/test_support.h"

using kelvador::platform::detail::lower_case;

namespace {

namespace fs = std::filesystem;
using archive_writer::Format;
using archive_writer::Member;

// A base name refused, and the reason.
struct Refusal {
  std::string base;
  std::string reason;
};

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
    const auto made = kelvador_fixture::run_make_sample(dir_.path(), {"--fill", "23", "17", "4", "SMPL", "SMPL"});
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

  // A run on base that is refused for reason: the plain run's message on
  // standard output, no DEM, nothing left in the scratch folder.
  void expect_refused(const std::string& base, const std::string& reason) {
    SCOPED_TRACE(base);
    const Outcome run = convert(base);
    EXPECT_EQ(run.result.exit_code, 1);
    EXPECT_EQ(kelvador_fixture::without_banner(run.result.out), "\nCAN'T OPEN 'DEM' IDEN FILE " + base + "IDEN.DDF");
    EXPECT_EQ(run.result.err, "kelvador: " + reason + "\n");
    EXPECT_TRUE(run.dem.empty());
    EXPECT_TRUE(scratch_is_empty());
  }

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

// The sample's files under another base name.
std::string as_b2(const std::string& name) { return "B2" + name.substr(4); }
std::string same(std::string name) { return name; }

TEST_F(Naming, EveryWayOfNamingTheTransferGivesTheBytesOfThePlainRun) {
  const Outcome plain = convert("../SMPL/SMPL");
  ASSERT_EQ(plain.result.exit_code, 0) << plain.result.out;
  copy_renamed(path("SMPL"), path("lower"), lower_case);
  copy_renamed(path("SMPL"), path("down/SMPL.DEM.SDTS"), same);
  copy_renamed(path("SMPL"), path("many/a"), same);
  copy_renamed(path("SMPL"), path("many/b"), as_b2);
  copy_renamed(path("SMPL"), path("two"), same);
  copy_renamed(path("SMPL"), path("two"), as_b2);
  archive_writer::write(path("t.tar.gz"), Format::tar_gz, archive_writer::members_of(path("SMPL"), "SMPL/"));
  archive_writer::write(path("t.tgz"), Format::tar_gz, archive_writer::members_of(path("SMPL")));
  archive_writer::write(path("t.TAR"), Format::tar, archive_writer::members_of(path("SMPL"), "a/b/"));
  archive_writer::write(path("t.zip"), Format::zip, archive_writer::members_of(path("lower")));
  archive_writer::write(path("two.tar.gz"), Format::tar_gz, archive_writer::members_of(path("two"), "two/"));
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
      {"identification module path", "../SMPL/SMPLIDEN.DDF", "L0"},
      {"cell module path", "../SMPL/SMPLCEL0.DDF", "L0"},
      {"lower-case cell module path", "../lower/smplcel0.ddf", "L0"},
      {"folder", "../SMPL", "L0"},
      {"folder with a slash", "../lower/", "l0"},
      {"folder whose transfer lies one folder down", "../down", "L0"},
      {"one transfer of a folder of two", "../two/SMPL", "L0"},
      {"one transfer of a folder of two, each one folder down", "../many/SMPL", "L0"},
      {".tar.gz with a folder", "../t.tar.gz", "L0"},
      {".tgz", "../t.tgz", "L0"},
      {".tar with folders", "../t.TAR", "L0"},
      {".zip of lower-case names", "../t.zip", "L0"},
      {"one transfer of an archive of two", "../two.tar.gz/SMPL", "L0"},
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

// A path that leads nowhere says so, with what the folder it names holds;
// a name that exists but holds no transfer gets the sentence of every name
// tried. The message of the plain run stands on standard output.
TEST_F(Naming, NothingFoundSaysWhatThereIsInstead) {
  test_support::write_file(path("notes.txt").string(), "notes");
  const Refusal missing[] = {
      {"NONE", "no such file or folder: NONE"},
      {"../SMPL/SMPX", "no such file or folder: ../SMPL/SMPX; the folder ../SMPL holds the transfer SMPL: name it as "
                       "../SMPL/SMPL"},
      {"../nowhere/SMPL", "no such file or folder: ../nowhere/SMPL (there is no folder ../nowhere)"},
      {"../notes.txt", "cannot find the transfer ../notes.txt: neither ../notes.txtIDEN.DDF nor ../notes.txtiden.ddf "
                       "exists, and ../notes.txt is no catalog (a file ending in CATD.DDF), folder or archive "
                       "(.tar.gz, .tgz, .tar, .zip)"},
  };
  for (const Refusal& m : missing) expect_refused(m.base, m.reason);
}

TEST_F(Naming, MoreThanOneTransferIsAnErrorThatListsThemAndSaysHowToNameOne) {
  copy_renamed(path("SMPL"), path("two"), same);
  copy_renamed(path("SMPL"), path("two"), as_b2);
  copy_renamed(path("SMPL"), path("twice/a"), same);
  copy_renamed(path("SMPL"), path("twice/b"), same);
  archive_writer::write(path("two.tar.gz"), Format::tar_gz, archive_writer::members_of(path("two")));
  const Refusal several[] = {
      {"../two", "the folder ../two holds more than one transfer (B2, SMPL): name one of them after its path, as "
                 "../two/B2"},
      {"../two.tar.gz", "the archive ../two.tar.gz holds more than one transfer (B2, SMPL): name one of them after "
                        "its path, as ../two.tar.gz/B2"},
      {"../two.tar.gz/NONE", "the archive ../two.tar.gz holds no transfer NONE; it holds the transfers B2, SMPL: name "
                             "one of them as ../two.tar.gz/B2"},
      {"../twice", "the folder ../twice holds more than one transfer (a/SMPL, b/SMPL): name one of them after its "
                   "path, as ../twice/a/SMPL"},
      {"../twice/SMPL", "the folder ../twice holds more than one transfer SMPL (a/SMPL, b/SMPL): name one of them by "
                        "its folder, as ../twice/a/SMPL"},
  };
  for (const Refusal& s : several) expect_refused(s.base, s.reason);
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
      {"a FIFO", archive_writer::of_kind("SMPLDDOM.DDF", archive_writer::Kind::fifo),
       "the archive member SMPLDDOM.DDF is a FIFO, not a module"},
      {"a character device", archive_writer::of_kind("NULLIDEN.DDF", archive_writer::Kind::character_device),
       "the archive member NULLIDEN.DDF is a character device, not a module"},
      {"a name of line ends and escapes", archive_writer::symbolic_link("a\nb\r\x1b[2J\tSMPL.DDF", outside),
       "the archive member a\\nb\\r\\x1b[2J\\tSMPL.DDF is a link, not a module"},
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

// Archives bounded by what they unpack, every member counted, and by the
// number of their members: beyond either the run stops at once.
TEST_F(Naming, ArchivesBeyondTheirBoundsAreRefusedAtOnce) {
  std::string modules;
  for (const Member& member : archive_writer::members_of(path("SMPL")))
    modules += archive_writer::tar_member(member.name, member.data.size(), member.data);
  const std::string end_of_archive(1024, '\0');
  // A member of notes that says it holds 8 GiB; what follows is far less
  // (a run that read on would find the stream cut short).
  archive_writer::write_gzip(path("huge.tar.gz"), modules +
                                                      archive_writer::tar_member("notes/huge.txt", (1ULL << 33) - 1,
                                                                                 std::string(std::size_t{16} << 20, '\0')));
  // Members that are no modules, padding the transfer's to 10000, then one more.
  std::string padding;
  const std::size_t transfer_members = archive_writer::members_of(path("SMPL")).size();
  for (std::size_t i = transfer_members; i < 10000; ++i)
    padding += archive_writer::tar_member("notes/" + std::to_string(i), 1, "n");
  test_support::write_file(path("full.tar").string(), modules + padding + end_of_archive);
  test_support::write_file(path("over.tar").string(),
                         modules + padding + archive_writer::tar_member("notes/more", 1, "n") + end_of_archive);
  const Outcome plain = convert("../SMPL/SMPL");
  ASSERT_EQ(plain.result.exit_code, 0);
  struct Bound {
    const char* base;
    std::string reason;  // empty: converts
  };
  const Bound bounds[] = {
      {"../huge.tar.gz", "the archive ../huge.tar.gz unpacks to more than 1073741824 bytes"},
      {"../full.tar", ""},
      {"../over.tar", "the archive ../over.tar holds more than 10000 members"},
  };
  for (const Bound& bound : bounds) {
    SCOPED_TRACE(bound.base);
    const Outcome run = convert(bound.base);
    if (bound.reason.empty()) {
      EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
      EXPECT_EQ(run.dem, plain.dem);
    } else {
      EXPECT_EQ(run.result.exit_code, 1);
      EXPECT_EQ(run.result.err, "kelvador: " + bound.reason + "\n");
      EXPECT_TRUE(run.dem.empty());
    }
    EXPECT_TRUE(scratch_is_empty());
  }
}

// A gzip stream cut short, inside its data or in its trailer, is told as
// what it is.
TEST_F(Naming, ATruncatedArchiveSaysSo) {
  archive_writer::write(path("whole.tar.gz"), Format::tar_gz, archive_writer::members_of(path("SMPL")));
  const std::string whole = test_support::read_file(path("whole.tar.gz"));
  for (const std::size_t cut : {whole.size() / 2, whole.size() - 4}) {
    SCOPED_TRACE(cut);
    test_support::write_file(path("cut.tar.gz").string(), whole.substr(0, cut));
    const Outcome run = convert("../cut.tar.gz");
    EXPECT_EQ(run.result.exit_code, 1);
    EXPECT_EQ(run.result.err.rfind("kelvador: cannot ", 0), 0u) << run.result.err;
    EXPECT_NE(run.result.err.find("truncated"), std::string::npos) << run.result.err;
    EXPECT_EQ(run.result.err.find("out of memory"), std::string::npos) << run.result.err;
    EXPECT_EQ(run.result.err.find('\n'), run.result.err.size() - 1) << run.result.err;
    EXPECT_TRUE(scratch_is_empty());
  }
}

// Names with line ends or escapes, wherever they come from, stay on the
// reason's one line.
TEST_F(Naming, ControlCharactersInNamesAreEscapedInTheReason) {
  copy_renamed(path("SMPL"), path("two"), same);
  copy_renamed(path("SMPL"), path("two"), [](const std::string& name) { return "B\n\x1b" + name.substr(4); });
  const Outcome listed = convert("../two");
  EXPECT_EQ(listed.result.exit_code, 1);
  EXPECT_EQ(listed.result.err,
            "kelvador: the folder ../two holds more than one transfer (B\\n\\x1b, SMPL): name one of them after its "
            "path, as ../two/B\\n\\x1b\n");
  const Outcome missing = convert("no\tsuch\nname");
  EXPECT_EQ(missing.result.exit_code, 1);
  EXPECT_EQ(missing.result.err, "kelvador: no such file or folder: no\\tsuch\\nname\n");
}

}  // namespace
