// kelvador --batch: many sources in one command, each converted as a single
// run converts it, in a private folder of its own; a summary that lists
// exactly the sources that failed; nothing left in the temporary folder,
// also when a signal stops the batch.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/archive_writer.h"
#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using archive_writer::Format;

// Runs kelvador in batch mode on transfers built on the spot and checks its exit code, its
// messages and the files it leaves. The helpers make a sample folder, pack it into an archive
// where one is wanted, and get the reference DEM from a separate single run, so the expected bytes
// come from the program and not from a stored file. A Batch holds the folders of one test: runs
// start in in/, so ../out lies beside it, and Batch::run points TMPDIR at tmp/, where leftovers
// can be seen. Sources must be laid out before the run starts.
void make_sample(const fs::path& dir, const std::vector<std::string>& arguments) {
  const auto made = kelvador_fixture::run_make_sample(dir, arguments);
  ASSERT_EQ(made.exit_code, 0) << made.err;
}

// A sample transfer of base name base in folder (under dir), of its own
// seed, so that every DEM differs.
fs::path sample_folder(const fs::path& dir, const std::string& folder, const std::string& base, int seed,
                       const std::string& rows = "40", const std::string& columns = "30") {
  // The order of the words is rows, columns, seed, folder, base. A failed ASSERT in make_sample
  // leaves only make_sample, so the path is returned even then and the test goes on with a folder
  // that may be missing.
  make_sample(dir, {rows, columns, std::to_string(seed), folder, base});
  return dir / folder;
}

// With a prefix such as "b/" the members are named as lying in a folder of the archive, with the
// empty default they are named without one; the batch must take both layouts.
void pack(const fs::path& archive, Format format, const fs::path& folder, const std::string& prefix = "") {
  archive_writer::write(archive, format, archive_writer::members_of(folder, prefix));
}

// The DEM a single run of source with cell_id gives, made in a fresh
// folder of its own.
std::string single_run_dem(const fs::path& source, const std::string& cell_id,
                           const std::vector<std::string>& options = {}) {
  // The run works in this folder and the folder goes away on return, so the DEM is read into
  // memory first. The source must be an absolute path, as a relative one would be looked up from
  // here.
  test_support::TempDir alone("kelvador-single");
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {source.string(), "one", cell_id});
  const auto run = kelvador_fixture::run_kelvador(alone.path(), arguments);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning a
  // string cannot do.
  EXPECT_EQ(run.exit_code, 0) << source << ": " << run.err;
  return test_support::read_file(alone.path() / "one.dem");
}

// The order of the members matters: in and tmp are initialised from dir, so dir must stay declared
// before them. The constructor then makes both folders, as a run needs them to exist.
struct Batch {
  test_support::TempDir dir{"kelvador-batch-test"};
  fs::path in = dir.path() / "in";
  fs::path tmp = dir.path() / "tmp";
  Batch() {
    fs::create_directory(in);
    fs::create_directory(tmp);
  }
  test_support::RunResult run(const std::vector<std::string>& arguments, test_support::RunOptions options = {}) const {
    // The options are taken by value, so adding TMPDIR here does not change the caller's copy. A
    // test that wants another TMPDIR has to call run_kelvador itself.
    options.environment.push_back("TMPDIR=" + tmp.string());
    std::vector<std::string> words = {"--batch"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return kelvador_fixture::run_kelvador(in, words, options);
  }
};

// The summary's lines of failure ("  SOURCE: reason"), in their order.
std::vector<std::string> failure_lines(const std::string& err) {
  std::vector<std::string> lines;
  const std::size_t summary = err.find(" transfers converted");
  // Each step starts at the line end before a failure line. With no summary in err the first find
  // gives npos and the result is empty; a last line without a line end is still taken whole, and
  // nothing is added after a final line end.
  for (std::size_t at = err.find('\n', summary); at != std::string::npos && at + 1 < err.size();) {
    const std::size_t end = err.find('\n', at + 1);
    lines.push_back(err.substr(at + 1, end - at - 1));
    at = end;
  }
  return lines;
}

// A source that must convert: source is the word on the batch's command line, name is what its DEM
// and log are called, without suffix, and cell_id is used by the single run alone, as the batch
// takes none.
struct Converting {
  std::string source;
  std::string name;
  fs::path single;  // what a single run is given, from the folder in/
  std::string cell_id = "L0";
};

TEST(KelvadorBatch, EachSourceGivesTheDemOfASingleRunAndTheFailuresAreListed) {
  REQUIRE_DATA("sdts-dem/1107/1107IDEN.DDF");
  const Batch batch;
  const fs::path& in = batch.in;
  // The names cover the ways suffixes are taken off: several in a row and in capitals
  // (1107.DEM.SDTS.TAR.GZ gives 1107), the short form (D.TGZ gives D), and a name with quotes,
  // spaces and a letter outside ASCII that must come through unchanged.
  pack(in / "1107.DEM.SDTS.TAR.GZ", Format::tar_gz, sample_folder(batch.dir.path(), "a", "AAAA", 1));
  pack(in / "b.zip", Format::zip, sample_folder(batch.dir.path(), "b", "BBBB", 2), "b/");
  pack(in / "c.tar", Format::tar, sample_folder(batch.dir.path(), "c", "CCCC", 3));
  pack(in / "D.TGZ", Format::tar_gz, sample_folder(batch.dir.path(), "d", "dddd", 4));
  pack(in / "O'Hare \"Field\" Zürich.tar.gz", Format::tar_gz, sample_folder(batch.dir.path(), "e", "EEEE", 5));
  // Without options fs::copy makes the target folder and copies the files directly in it, which is
  // all a transfer folder needs.
  fs::copy(test_support::data_dir() / "sdts-dem/1107", in / "alanson");
  sample_folder(in, "cat", "GGGG", 7);
  // Two cell modules: the layer definition names the second.
  kelvador_fixture::Transfer pair;
  // The layer definition is written with the transfer, so it names TESTCEL1.DDF. The second module
  // is added afterwards as a single file, with cells of its own, so that the definition keeps
  // naming L1.
  pair.cell_id = "L1";
  fs::create_directory(in / "pair");
  kelvador_fixture::write_transfer(pair, in / "pair");
  pair.cells = {{1, 2}, {3, 4}};
  pair.cell_id = "L0";
  test_support::write_file(in / "pair" / "TESTCEL0.DDF", kelvador_fixture::module_bytes(pair, "CELL"));
  // Two cell modules, and the layer definition names neither.
  fs::copy(in / "pair", in / "unnamed");
  // The copied layer definition still names TESTCEL1.DDF, which no longer exists under that name,
  // so neither TESTCEL0 nor TESTCEL7 can be chosen by it.
  fs::rename(in / "unnamed" / "TESTCEL1.DDF", in / "unnamed" / "TESTCEL7.DDF");
  // The prefixes a/ and c/ keep the two transfers in folders of their own within one archive, so
  // this source fails for holding two and not for clashing names.
  archive_writer::write(in / "two.tar.gz", Format::tar_gz, [&] {
    auto members = archive_writer::members_of(batch.dir.path() / "a", "a/");
    for (auto& member : archive_writer::members_of(batch.dir.path() / "c", "c/")) members.push_back(member);
    return members;
  }());
  // The first four bytes are the signature of a zip member's header, but no header follows, so
  // reading the archive has to fail.
  test_support::write_file(in / "damaged.zip", "PK\x03\x04 this is no archive at all");
  test_support::write_file(in / ".tar.gz", "a name that is only a suffix");

  const std::vector<Converting> converting = {
      {"1107.DEM.SDTS.TAR.GZ", "1107", in / "1107.DEM.SDTS.TAR.GZ"},
      {"b.zip", "b", in / "b.zip"},
      {"c.tar", "c", in / "c.tar"},
      {"D.TGZ", "D", in / "D.TGZ"},
      {"O'Hare \"Field\" Zürich.tar.gz", "O'Hare \"Field\" Zürich", in / "O'Hare \"Field\" Zürich.tar.gz"},
      {"alanson/", "alanson", in / "alanson" / "1107"},
      {"cat/GGGGCATD.DDF", "GGGG", in / "cat" / "GGGG"},
      {"pair", "pair", in / "pair" / "TEST", "L1"},
  };
  // The failing sources among the others, in the order the summary lists them.
  std::vector<std::string> sources = {".tar.gz", "unnamed", "two.tar.gz", "damaged.zip", "missing.zip"};
  // Puts the five failures in the middle: sources 0 to 2 go in at places 0 to 2, which moves the
  // failures to 3 to 7, and source 3 goes in at 3 + 5 = 8, the end of the list at that moment.
  // Conversions must therefore go on after failures.
  for (std::size_t i = 0; i < converting.size(); ++i)
    sources.insert(sources.begin() + static_cast<std::ptrdiff_t>(i < 3 ? i : i + 5), converting[i].source);
  std::vector<std::string> arguments = {"-j", "3", "../out"};
  arguments.insert(arguments.end(), sources.begin(), sources.end());
  // Taken before the run, to be compared with the folder afterwards.
  const std::vector<std::string> given = test_support::file_names(in);
  const auto run = batch.run(arguments);

  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_EQ(run.out, "");
  for (const Converting& c : converting) {
    SCOPED_TRACE(c.source);
    const fs::path dem = batch.dir.path() / "out" / (c.name + ".dem");
    EXPECT_EQ(test_support::read_file(dem), single_run_dem(c.single, c.cell_id));
    EXPECT_NE(run.err.find("kelvador: converted " + c.source + " -> ../out/" + c.name + ".dem\n"), std::string::npos);
    const std::string log = test_support::read_file(batch.dir.path() / "out" / (c.name + ".log"));
    EXPECT_NE(log.find("Summary of SDTS/DEM Data Files"), std::string::npos);
  }
  EXPECT_NE(test_support::read_file(batch.dir.path() / "out" / "pair.log")
                .find("kelvador: converting the cell module TESTCEL1.DDF (cell id L1), the one its LDEF names, of "
                      "TESTCEL0.DDF and TESTCEL1.DDF\n"),
            std::string::npos);
  EXPECT_NE(run.err.find("kelvador: 8 of 13 transfers converted; 5 failed:\n"), std::string::npos) << run.err;
  const std::vector<std::string> failures = failure_lines(run.err);
  // Fatal, because the checks below index the failures 0 to 4. Their order is that of the command
  // line, although three jobs may finish in another.
  ASSERT_EQ(failures.size(), 5U) << run.err;
  const std::string here = in.string();
  EXPECT_EQ(failures[0], "  .tar.gz: no name for its DEM can be made of it: name the transfer by a path whose last "
                         "part is more than suffixes");
  EXPECT_EQ(failures[1], "  unnamed: the transfer TEST has the cell modules TESTCEL0.DDF and TESTCEL7.DDF and its "
                         "LDEF names none of them: convert it alone, with the cell id of the one you want");
  EXPECT_TRUE(failures[2].starts_with("  two.tar.gz: the archive " + here + "/two.tar.gz holds more than one transfer"))
      << failures[2];
  EXPECT_TRUE(failures[3].starts_with("  damaged.zip: cannot read the archive " + here + "/damaged.zip")) << failures[3];
  EXPECT_TRUE(failures[4].starts_with("  missing.zip: no such file or folder: " + here + "/missing.zip"))
      << failures[4];
  // Only DEMs and logs, one log for each source that ran.
  std::vector<std::string> expected;
  // Eight converted sources give a DEM and a log each, and four failed ones a log alone: 20 files.
  // The source .tar.gz has no entry, as there is no name to give its log.
  for (const char* name : {"1107", "D", "GGGG", "O'Hare \"Field\" Zürich", "alanson", "b", "c", "pair"})
    for (const char* suffix : {".dem", ".log"}) expected.push_back(name + std::string(suffix));
  for (const char* name : {"damaged.log", "missing.log", "two.log", "unnamed.log"}) expected.push_back(name);
  // The comparison is of whole lists, so the expected names must be in sorted order like those of
  // file_names; in byte order D.dem comes before alanson.dem.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(test_support::file_names(batch.dir.path() / "out"), expected);
  EXPECT_EQ(test_support::file_names(batch.tmp), std::vector<std::string>{});
  EXPECT_EQ(test_support::file_names(in), given) << "the batch wrote beside its sources";
}

TEST(KelvadorBatch, ParallelJobsGiveTheOutputsOfOneJob) {
  const Batch batch;
  std::vector<std::string> sources;
  // The transfers grow from 50 rows (seed 1) to 190 rows (seed 8), so that with four jobs a later
  // source may well overtake an earlier one.
  for (int seed = 1; seed <= 8; ++seed) {
    const std::string name = "s" + std::to_string(seed);
    pack(batch.in / (name + ".tar.gz"), Format::tar_gz,
         sample_folder(batch.dir.path(), name, "SMPL", seed, std::to_string(30 + 20 * seed), "50"));
    sources.push_back(name + ".tar.gz");
  }
  std::vector<std::vector<std::string>> outputs;
  // The option's text is also part of the output folder's name, out-j1 and out--jobs=4, which
  // keeps the two runs apart and tries both spellings of the option.
  for (const char* jobs : {"-j1", "--jobs=4"}) {
    std::vector<std::string> arguments = {jobs, "--record-end=lf", std::string("../out") + jobs};
    arguments.insert(arguments.end(), sources.begin(), sources.end());
    const auto run = batch.run(arguments);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(run.err.ends_with("kelvador: 8 of 8 transfers converted\n")) << run.err;
    std::vector<std::string> files;
    // Name and content go into one string, so the comparison of the two lists covers the names,
    // the DEMs and the logs at once.
    for (const std::string& name : test_support::file_names(batch.dir.path() / (std::string("out") + jobs)))
      files.push_back(name + "\n" + test_support::read_file(batch.dir.path() / (std::string("out") + jobs) / name));
    outputs.push_back(files);
  }
  // Eight DEMs and eight logs; without this count two equally incomplete runs would pass as equal.
  EXPECT_EQ(outputs[0].size(), 16U);
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_EQ(test_support::read_file(batch.dir.path() / "out-j1" / "s3.dem"),
            single_run_dem(batch.in / "s3.tar.gz", "L0", {"--record-end=lf"}));
  EXPECT_EQ(test_support::file_names(batch.tmp), std::vector<std::string>{});
}

TEST(KelvadorBatch, ASignalStopsTheWorkersAndLeavesOnlyFinishedDemsAndLogs) {
  const Batch batch;
  // One large transfer, named by many folders (links to its folder), so
  // that the batch takes a while.
  sample_folder(batch.dir.path(), "big", "BIGS", 1, "1700", "2500");
  std::vector<std::string> sources;
  // The links need different names, because two sources that would give the same DEM are refused
  // before anything runs.
  for (int copy = 1; copy <= 30; ++copy) {
    sources.push_back("big" + std::to_string(copy));
    fs::create_directory_symlink(batch.dir.path() / "big", batch.in / sources.back());
  }
  const std::string single = single_run_dem(batch.in / "big1", "L0");
  const fs::path out = batch.dir.path() / "out";
  // Made before the batch so that the callback can list it from the start. The earlier big30.dem
  // belongs to the last of the 30 sources, which the batch should not have reached when it is
  // stopped, so it must keep its text.
  fs::create_directory(out);
  test_support::write_file(out / "big30.dem", "an earlier DEM\n");
  // SIGKILL leaves the batch no time: its conversions end with it, and
  // remove their folders themselves.
  for (const int signal_number : {SIGINT, SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal_number);
    test_support::RunOptions options;
    options.timeout_seconds = 120;
    // Stopped once the first conversion has started.
    options.while_running = [&](pid_t pid) {
      // One file, big30.dem, is there already, so a count of 2 means that a conversion has written
      // something. The wait ends after about 10 seconds (2000 x 5 ms) even if nothing appears.
      for (int tries = 0; tries < 2000 && test_support::file_names(out).size() < 2; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::kill(pid, signal_number);
    };
    std::vector<std::string> arguments = {"-j", "2", "../out"};
    arguments.insert(arguments.end(), sources.begin(), sources.end());
    const auto run = batch.run(arguments, options);
    // For example 130 for SIGINT (2), 143 for SIGTERM (15) and 137 for SIGKILL (9). The last
    // cannot be caught, so no message is asked for in that case.
    EXPECT_EQ(run.exit_code, 128 + signal_number) << run.err;
    if (signal_number != SIGKILL) {
      EXPECT_NE(run.err.find("kelvador: stopped by signal " + std::to_string(signal_number)), std::string::npos)
          << run.err;
    }
    // After SIGKILL the conversions may outlive the batch for a moment while they clean up, so the
    // folder is given up to about 10 seconds to become empty.
    for (int tries = 0; tries < 1000 && !test_support::file_names(batch.tmp).empty(); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test_support::file_names(batch.tmp), std::vector<std::string>{});
    for (const std::string& name : test_support::file_names(out)) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(name.ends_with(".dem") || name.ends_with(".log"));
      // Logs may be cut short by the signal, so only their names are checked. A DEM must be whole:
      // equal to the single run's and with its log beside it.
      if (name == "big30.dem" || !name.ends_with(".dem")) continue;
      EXPECT_TRUE(fs::exists(out / (name.substr(0, name.size() - 4) + ".log")));
      EXPECT_EQ(test_support::read_file(out / name), single);
    }
    EXPECT_EQ(test_support::read_file(out / "big30.dem"), "an earlier DEM\n");
    // Leaves big30.dem alone in the folder, so that the next signal's wait again starts from a
    // count of one.
    for (const std::string& name : test_support::file_names(out))
      if (name != "big30.dem") fs::remove(out / name);
  }
}

TEST(KelvadorBatch, ProgressIsOneLineOnATerminalAndOneLinePerSourceOtherwise) {
  const Batch batch;
  for (int seed = 1; seed <= 3; ++seed)
    sample_folder(batch.in, "t" + std::to_string(seed), "TTTT", seed);
  test_support::RunOptions on_terminal;
  on_terminal.errors_on_terminal = true;
  const auto drawn = batch.run({"../drawn", "t1", "t2", "t3", "nothing"}, on_terminal);
  EXPECT_EQ(drawn.exit_code, 1);
  // The carriage return and the escape sequence that erases to the end of the line let each state
  // overwrite the one before. A failed source counts as done too: 4/4 done with 1 failed means 3
  // converted.
  EXPECT_NE(drawn.err.find("\r\x1b[Kkelvador: 0/4 done, 0 failed, 0:00 elapsed"), std::string::npos) << drawn.err;
  EXPECT_NE(drawn.err.find("\r\x1b[Kkelvador: 4/4 done, 1 failed, "), std::string::npos) << drawn.err;
  EXPECT_EQ(drawn.err.find("kelvador: converted"), std::string::npos) << drawn.err;
  // The terminal turns each line end into \r\n, which is why the expected text has them here and
  // not in the run below.
  EXPECT_TRUE(drawn.err.ends_with("\r\x1b[Kkelvador: 3 of 4 transfers converted; 1 failed:\r\n"
                                  "  nothing: no such file or folder: " +
                                  batch.in.string() + "/nothing; the folder " + batch.in.string() +
                                  " holds the transfers t1/TTTT, t2/TTTT, t3/TTTT: name one of them as " +
                                  batch.in.string() + "/t1/TTTT\r\n"))
      << drawn.err;

  const auto listed = batch.run({"../listed", "t1", "t2", "t3"});
  EXPECT_EQ(listed.exit_code, 0);
  EXPECT_EQ(listed.err.find('\r'), std::string::npos);
  // Each line is looked for by itself, which leaves the order in which the sources finish open.
  for (const char* source : {"t1", "t2", "t3"})
    EXPECT_NE(listed.err.find("kelvador: converted " + std::string(source) + " -> ../listed/" + source + ".dem\n"),
              std::string::npos)
        << listed.err;
  EXPECT_TRUE(listed.err.ends_with(".dem\nkelvador: 3 of 3 transfers converted\n")) << listed.err;
}

TEST(KelvadorBatch, AWrongCommandRunsNothing) {
  const Batch batch;
  sample_folder(batch.in, "t", "TTTT", 1);
  sample_folder(batch.in, "T.tar", "TTTT", 2);
  test_support::write_file(batch.in / "file", "not a folder");
  // The reasons are matched up to their line end. The job numbers 0 and 1025 lie just outside the
  // accepted range. In the last case the suffix comes off T.tar/ and leaves T, which counts as the
  // same name as t although the case differs.
  const struct {
    std::vector<std::string> arguments;
    std::string reason;
  } wrong[] = {
      {{}, "--batch needs an output folder and at least one source: kelvador --batch [-j N] "
           "[--record-end=crlf|lf|none] OUTDIR SOURCE..."},
      {{"../out"}, "--batch needs at least one source after the output folder: kelvador --batch [-j N] "
                   "[--record-end=crlf|lf|none] OUTDIR SOURCE..."},
      {{"-j", "0", "../out", "t"}, "-j takes a whole number of jobs from 1 to 1024, not '0'"},
      {{"-j1025", "../out", "t"}, "-j takes a whole number of jobs from 1 to 1024, not '1025'"},
      {{"--jobs=-2", "../out", "t"}, "-j takes a whole number of jobs from 1 to 1024, not '-2'"},
      {{"../out", "t", "-j"}, "-j needs a value"},
      {{"--record-end=cr", "../out", "t"}, "--record-end takes crlf, lf or none, not 'cr'"},
      {{"-v", "../out", "t"}, "unknown option -v (put -- before a source whose name begins with -)"},
      {{"file", "t"}, "the output folder file is not a folder"},
      {{"../out", "t", "T.tar/"}, "t and T.tar/ would be converted to one DEM, t.dem"},
  };
  for (const auto& w : wrong) {
    SCOPED_TRACE(w.reason);
    const auto run = batch.run(w.arguments);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("kelvador: " + w.reason + "\n"), std::string::npos) << run.err;
    // The command must be checked in full before the output folder is made.
    EXPECT_FALSE(fs::exists(batch.dir.path() / "out"));
  }
  EXPECT_EQ(test_support::file_names(batch.tmp), std::vector<std::string>{});
}

TEST(KelvadorBatch, AWorkingFolderThatCannotBeMadeFailsItsSourceWithTheReason) {
  const Batch batch;
  sample_folder(batch.in, "t", "TTTT", 1);
  test_support::RunOptions options;
  const fs::path missing = batch.tmp / "missing";
  options.environment.push_back("TMPDIR=" + missing.string());
  // Called directly, since Batch::run would add its own TMPDIR after this one. The folder missing
  // is never made.
  const auto run = kelvador_fixture::run_kelvador(batch.in, {"--batch", "../out", "t"}, options);
  EXPECT_EQ(run.exit_code, 1);
  const std::string reason = "cannot make a folder in " + missing.string() + ": No such file or directory";
  EXPECT_NE(run.err.find("kelvador: 0 of 1 transfers converted; 1 failed:\n  t: " + reason + "\n"),
            std::string::npos)
      << run.err;
  // The log is there although the conversion never began, and it ends with the same reason as the
  // summary; no DEM may be left beside it.
  EXPECT_TRUE(test_support::read_file(batch.dir.path() / "out" / "t.log").ends_with("kelvador: " + reason + "\n"));
  EXPECT_FALSE(fs::exists(batch.dir.path() / "out" / "t.dem"));
}

}  // namespace
