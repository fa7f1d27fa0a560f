// The ddfdump program: its exact output, exit codes, and real files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/ddf_walk.h"
#include "support/ddf_writer.h"
#include "support/test_support.h"

namespace {

using ddf_walk::describe;
using ddf_walk::ddr_with;
using ddf_walk::record_with;

std::string ddfdump() { return (test_support::binary_dir() / "ddfdump").string(); }

test_support::RunResult dump(const std::string& path) { return test_support::run({ddfdump(), path}, "."); }

std::vector<std::string> split_lines(const std::string& text) {
  // The newline at the end of the output opens no further line, so the last element is the last
  // line printed.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Ddfdump, WrongArgumentCountIsAUsageError) {
  // A wrong call exits with 2, apart from the 1 of a file that cannot be walked to its end.
  EXPECT_EQ(test_support::run({ddfdump()}, ".").exit_code, 2);
  EXPECT_EQ(test_support::run({ddfdump(), "a", "b"}, ".").exit_code, 2);
}

TEST(Ddfdump, PrintsEveryStepExactly) {
  test_support::TempDir dir;
  // TEXT holds "a\b", an empty value and the bytes 01 and "z", one short of A(3), which is allowed
  // for a last value. The cell of BINS is taken by its width.
  std::string bytes = ddr_with({describe("TEXT", "1600;&", "A!B!C", "(A,A,A(3))"),
                                describe("BINS", "1600;&", "V", "(B(16))")}) +
                      record_with({{"TEXT", std::string("a\\b\x1f\x1f\x01z") + "\x1e"},
                                   {"BINS", std::string("\x00\x05\x1e", 3)}});
  test_support::write_file(dir.file("t.ddf"), bytes);
  auto result = dump(dir.file("t.ddf"));
  // A value line has its status, tag, leader identifier, label, format, length and bytes. A
  // backslash is printed as \x5c, so that it cannot be mistaken for an escape; the length still
  // counts raw bytes, 3 for "a\b". Binary is printed as hex digits.
  const std::string expected =
      "open\t1\t2\tE\t ! \n"
      "ddr\t1\t3\n"
      "2\t0001\tD\t\t\t1\t1\n"
      "6\tTEXT\tD\tA\tA\t3\ta\\x5cb\n"
      "1\tTEXT\tD\tB\tA\t0\t\n"
      "5\tTEXT\tD\tC\tA(3)\t2\t\\x01z\n"
      "4\tBINS\tD\tV\tB(16)\t2\t0005\n"
      "close\t1\n";
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.exit_code, 0);
}

TEST(Ddfdump, FailuresEndTheWalkWithExitCode1) {
  test_support::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::string last_lines;
  };
  std::string ddr = ddr_with({describe("TEXT", "1600;&", "A", "(A)")});
  std::string bad_leader = record_with({{"TEXT", ddf_writer::units({"x"})}});
  // Byte 6 of a leader is its identifier, and 'X' is none that a data record may have.
  bad_leader[6] = 'X';
  // A file that is there but is not ISO 8211 still gets a close line after the failed open; a
  // missing one, below, does not. In the last case the 30 bytes reach past the 24 of the leader,
  // so the second record breaks off after it.
  const Case cases[] = {
      {"not an ISO 8211 file", "hello", "open\t0\nclose\t1\n"},
      {"broken DDR", ddr.substr(0, 40), "ddr\t0\t4\nclose\t1\n"},
      {"bad record leader", ddr + bad_leader, "ddr\t1\t3\nend\t0\nclose\t1\n"},
      {"two records, the second cut short",
       ddr + record_with({{"TEXT", ddf_writer::units({"x"})}}) + record_with({{"TEXT", ddf_writer::units({"y"})}}).substr(0, 30),
       "3\tTEXT\tD\tA\tA\t1\tx\nend\t4\nclose\t1\n"},
  };
  for (const Case& c : cases) {
    test_support::write_file(dir.file("bad.ddf"), c.bytes);
    auto result = dump(dir.file("bad.ddf"));
    // Comes first because the subtraction below would wrap around if the output were shorter than
    // the expected end.
    ASSERT_GE(result.out.size(), c.last_lines.size()) << c.name;
    EXPECT_EQ(result.out.substr(result.out.size() - c.last_lines.size()), c.last_lines) << c.name;
    EXPECT_EQ(result.exit_code, 1) << c.name;
  }
  auto missing = dump(dir.file("missing.ddf"));
  EXPECT_EQ(missing.out, "open\t0\n");
  EXPECT_EQ(missing.exit_code, 1);
}

// What ddfdump cannot walk it says on standard error: a name that is no
// regular file, refused at once (a FIFO without a writer would hold the
// walk for ever), and a record too large to read.
TEST(Ddfdump, NamesThatAreNoRegularFilesAndRecordsTooLargeAreTold) {
  test_support::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo.ddf").c_str(), 0600), 0);
  ddf_writer::RecordOptions wide;
  // The wide layout gives the length the room it needs for the nine digits of 900000000. Those
  // bytes are not in the file, so the refusal rests on the announced size alone.
  wide.layout = ddf_walk::wide_layout;
  std::string record = record_with({{"TEXT", ddf_writer::units({"x"})}}, wide);
  ddf_walk::announce_field_area(record, 900000000);
  test_support::write_file(dir.file("big.ddf"), ddr_with({describe("TEXT", "1600;&", "A", "(A)")}) + record);
  struct Case {
    std::string path;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {dir.file("fifo.ddf"), "open\t0\n", "ddfdump: cannot open " + dir.file("fifo.ddf") + ": it is a FIFO, not a regular file\n"},
      {"/dev/null", "open\t0\n", "ddfdump: cannot open /dev/null: it is a character device, not a regular file\n"},
      {dir.path().string(), "open\t0\n",
       "ddfdump: cannot open " + dir.path().string() + ": it is a directory, not a regular file\n"},
      {dir.file("big.ddf"), "end\t0\nclose\t1\n",
       "ddfdump: cannot read " + dir.file("big.ddf") + ": a data record is larger than 64 MiB\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    test_support::RunOptions options;
    // Should the FIFO ever be opened and waited on, the run is ended and the test fails instead of
    // hanging.
    options.timeout_seconds = 60;
    const auto result = test_support::run({ddfdump(), c.path}, ".", options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 1);
    ASSERT_GE(result.out.size(), c.out.size());
    EXPECT_EQ(result.out.substr(result.out.size() - c.out.size()), c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

// Every real file walks to its end. All end on a value with status 4 except
// the DDSH modules of the vector transfers, which announce leader reuse and
// then hold records of other lengths, so they end on a failed read.
TEST(DdfdumpRealFiles, EveryModuleWalksToItsEnd) {
  REQUIRE_DATA("iso8211");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test_support::data_dir())) {
    if (entry.path().extension() != ".DDF") continue;
    ++files;
    auto result = dump(entry.path().string());
    auto lines = split_lines(result.out);
    // Makes the step back to the line before the last one valid.
    ASSERT_GE(lines.size(), 3u) << entry.path();
    EXPECT_EQ(lines.back(), "close\t1") << entry.path();
    std::string name = entry.path().filename().string();
    bool vector_schema = name == "BD01DDSH.DDF" || name == "HY01DDSH.DDF";
    if (vector_schema) {
      // With a start position of 0, rfind finds only a match at the beginning, so this asks
      // whether the line starts with "end".
      EXPECT_EQ(lines[lines.size() - 2].rfind("end\t", 0), 0u) << entry.path();
      EXPECT_EQ(result.exit_code, 1) << entry.path();
    } else {
      EXPECT_EQ(lines[lines.size() - 2].rfind("4\t", 0), 0u) << entry.path();
      EXPECT_EQ(result.exit_code, 0) << entry.path();
    }
  }
  // Without this, a folder with no matching file would pass with nothing checked.
  EXPECT_GT(files, 0);
}

TEST(DdfdumpRealFiles, CellModuleOf1107) {
  REQUIRE_DATA("sdts-dem/1107/1107CEL0.DDF");
  auto walk = ddf_walk::walk((test_support::data_dir() / "sdts-dem/1107/1107CEL0.DDF").string());
  int records = 0;
  int cells = 0;
  bool all_elevations = true;
  for (const auto& v : walk.values) {
    // Status 2 marks a value that is alone in its field with more fields after it. Here that is
    // the record identifier, so it is counted once for each record.
    if (v.status == 2) ++records;
    if (v.tag != "CVLS") continue;
    ++cells;
    all_elevations = all_elevations && v.label == "!ELEVATION" && v.format == "B(16)" && v.length == 2;
  }
  EXPECT_EQ(records, 472);
  // Each of the 472 rows has 339 cells, 160008 in all.
  EXPECT_EQ(cells, 472 * 339);
  EXPECT_TRUE(all_elevations);
  EXPECT_EQ(walk.values.front().leader_id, 'R');
  EXPECT_EQ(walk.values.back().status, 4);
}

}  // namespace
