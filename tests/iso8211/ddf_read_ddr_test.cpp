// Parsing and checking the data descriptive record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "iso8211/ddf.h"
#include "support/ddf_walk.h"
#include "support/ddf_writer.h"
#include "support/test_support.h"

using namespace kelvador::iso8211;

namespace {

using ddf_walk::describe;
using ddf_walk::ddr_with;
using ddf_walk::record_with;
using ddf_writer::Field;

// The outcome of one open and one ddf_read_ddr, plus where the stream stood afterwards. The
// position -1 and next byte -2 remain when the open fails, and neither can come from a successful
// read.
struct DdrRead {
  int open = 0;
  int result = 0;
  std::int16_t status = -1;
  std::string bytes;
  long position = -1;
  int next_byte = -2;
};

// The static counter gives each call its own file name (ddr0.ddf, ddr1.ddf and so on), so repeated
// calls in one directory don't overwrite each other. A result of 0 covers both a refused open and
// a failed read; the open member tells them apart.
DdrRead read_ddr_of(const test_support::TempDir& dir, const std::string& bytes) {
  static int counter = 0;
  std::string path = dir.file("ddr" + std::to_string(counter++) + ".ddf");
  test_support::write_file(path, bytes);
  DdrRead r;
  std::int32_t level = 0;
  std::string ext, charset;
  std::FILE* stream = nullptr;
  r.open = ddf_open(path, 'R', level, ext, charset, stream);
  if (r.open == 1) {
    r.result = ddf_read_ddr(stream, r.bytes, r.status);
    // The position must be taken before fgetc, which moves the stream on by one byte.
    r.position = std::ftell(stream);
    r.next_byte = std::fgetc(stream);
  }
  // This runs after a failed open too, because such an open can still hand back a stream.
  if (stream != nullptr) ddf_close(stream);
  return r;
}

const Field attr = describe("ATTR", "1600;&", "VAL", "(A)");

std::string valid_ddr() { return ddr_with({attr}); }

TEST(DdfReadDdr, CopiesTheDdrAndStopsAtTheFirstRecord) {
  test_support::TempDir dir;
  std::string ddr = valid_ddr();
  std::string record = record_with({{"ATTR", ddf_writer::units({"x"})}});
  DdrRead r = read_ddr_of(dir, ddr + record);
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.status, DDF_RECORD_END);
  EXPECT_EQ(r.bytes, ddr);
  EXPECT_EQ(r.position, static_cast<long>(ddr.size()));
  EXPECT_EQ(r.next_byte, record[0]);
}

TEST(DdfReadDdr, EndOfFileRightAfterTheDdrGivesStatus4) {
  test_support::TempDir dir;
  // The three tails are nothing at all, a '^' and a control-Z. Each counts as the end of the file,
  // although the last two leave a byte to read.
  for (const std::string& tail : {std::string(), std::string("^"), std::string("\x1a")}) {
    DdrRead r = read_ddr_of(dir, valid_ddr() + tail);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.status, DDF_FILE_END);
    // A '^' or control-Z mark stays unread.
    EXPECT_EQ(r.next_byte, tail.empty() ? EOF : tail[0]);
  }
}

TEST(DdfReadDdr, ZeroRecordLengthIsWorkedOutFromTheLastEntry) {
  test_support::TempDir dir;
  std::string ddr = valid_ddr();
  std::string bytes = ddr;
  // With the record length zeroed, the end of the record has to be derived from the directory.
  // DDF_RECORD_END below shows that the reader stopped before the data record and didn't run on to
  // the end of the file.
  ddf_writer::patch(bytes, 0, "00000");
  bytes += record_with({{"ATTR", ddf_writer::units({"x"})}});
  DdrRead r = read_ddr_of(dir, bytes);
  ASSERT_EQ(r.result, 1);
  // Only the sizes are compared, since the leader in the file now differs from ddr in its first
  // five bytes.
  EXPECT_EQ(r.bytes.size(), ddr.size());
  EXPECT_EQ(r.status, DDF_RECORD_END);
}

TEST(DdfReadDdr, LeaderChecks) {
  test_support::TempDir dir;
  struct Case {
    const char* name;
    std::size_t pos;
    const char* bytes;
    int expected;
  };
  // Positions are offsets into the 24-byte leader: 0 starts the five-digit record length, 5 is the
  // level, 6 the leader identifier, 10 the two-digit field control length, and 20, 21 and 23 give
  // the sizes of the length, position and tag in a directory entry.
  const Case cases[] = {
      {"field control length 06 at level 2", 10, "06", 1},
      {"field control length 05 at level 2", 10, "05", 0},
      {"leader identifier other than L", 6, "X", 0},
      {"length size 0", 20, "0", 0},
      {"position size 0", 21, "0", 0},
      {"tag size 8", 23, "8", 0},
      {"tag size 0", 23, "0", 0},
      {"level 3 passes the same leader", 5, "3", 1},
      {"negative record length", 0, "-0001", 0},
  };
  for (const Case& c : cases) {
    // Each case patches a fresh record, so one change can't hide the effect of another.
    std::string bytes = valid_ddr();
    ddf_writer::patch(bytes, c.pos, c.bytes);
    DdrRead r = read_ddr_of(dir, bytes);
    EXPECT_EQ(r.result, c.expected) << c.name;
    if (c.expected == 0) {
      EXPECT_EQ(r.status, DDF_FAILED) << c.name;
    }
  }
}

TEST(DdfReadDdr, LevelOneWithBlankFieldControlLength) {
  test_support::TempDir dir;
  ddf_writer::DdrOptions options;
  options.level = '1';
  // At level 1 the fields here carry no controls, so each description starts directly with its
  // name and the control length may stay blank.
  options.field_control_length = "  ";
  std::string text = std::string("RECORD IDENTIFIER") + ddf_writer::field_terminator;
  std::string bytes = ddf_writer::ddr({{"0001", text}, {"ATTR", std::string("ATTRIBUTE") + ddf_writer::field_terminator}},
                                      options);
  DdrRead r = read_ddr_of(dir, bytes);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.status, DDF_FILE_END);
}

TEST(DdfReadDdr, TruncatedDdrFailsWithEndOfFileStatus) {
  test_support::TempDir dir;
  std::string bytes = valid_ddr();
  // The cuts fall right after the leader, six bytes into the directory, and three bytes before the
  // end of the field area. The result is 0 but the status is DDF_FILE_END, so the status alone
  // doesn't tell failure from success.
  for (std::size_t cut : {std::size_t{24}, std::size_t{30}, bytes.size() - 3}) {
    DdrRead r = read_ddr_of(dir, bytes.substr(0, cut));
    EXPECT_EQ(r.result, 0) << cut;
    EXPECT_EQ(r.status, DDF_FILE_END) << cut;
  }
}

TEST(DdfReadDdr, DirectoryLengthThatIsNotAMultipleReadsOneEntryMore) {
  // Entries of 11 bytes (tag 4, length 3, position 4): a base address of 47
  // covers exactly two, 48 makes the parser read a third and fall out of step.
  test_support::TempDir dir;
  ddf_writer::DdrOptions options;
  options.layout = {3, 4, 4};
  std::string bytes = ddf_writer::ddr({{"0000", std::string("0000;&T") + ddf_writer::field_terminator},
                                       {"0001", ddf_writer::description("0100;&", "ID", "", "")}},
                                      options);
  // The base address stands at offset 12: 24 bytes of leader, 2 * 11 of entries and 1 field
  // terminator make 47.
  ASSERT_EQ(bytes.substr(12, 5), "00047");
  EXPECT_EQ(read_ddr_of(dir, bytes).result, 1);
  std::string shifted = bytes;
  // 48 leaves 23 bytes for entries, which is no multiple of 11, so the third entry is taken from
  // the terminator and the field area behind it.
  ddf_writer::patch(shifted, 12, "00048");
  EXPECT_EQ(read_ddr_of(dir, shifted).result, 0);
}

TEST(DdfReadDdr, ReservedTagRulesAtLevelsTwoAndThree) {
  test_support::TempDir dir;
  auto control = Field{"0000", std::string("0000;&T") + ddf_writer::field_terminator};
  auto id = Field{"0001", ddf_writer::description("0100;&", "ID", "", "")};
  auto other = describe("ATTR", "1600;&", "VAL", "(A)");
  struct Case {
    const char* name;
    std::vector<Field> fields;
    // Expected result at level 2 only; at level 3 each of these cases must be accepted.
    int level2;
  };
  const Case cases[] = {
      {"control, id, other", {control, id, other}, 1},
      {"no record identifier", {control, other}, 0},
      {"identifier after an alphabetic tag", {control, other, id}, 0},
      {"identifier twice", {control, id, id, other}, 0},
      {"other tag twice", {control, id, other, other}, 0},
      {"reserved tags out of order", {id, control, other}, 0},
  };
  for (const Case& c : cases) {
    ddf_writer::DdrOptions options;
    EXPECT_EQ(read_ddr_of(dir, ddf_writer::ddr(c.fields, options)).result, c.level2) << c.name;
    // Only the level changes, so the same fields and order are judged by the looser rules.
    options.level = '3';
    EXPECT_EQ(read_ddr_of(dir, ddf_writer::ddr(c.fields, options)).result, 1) << c.name << " at level 3";
  }
}

TEST(DdfReadDdr, FieldAreaFailures) {
  test_support::TempDir dir;
  struct Case {
    const char* name;
    Field field;
  };
  // "2,3" announces two dimensions but gives one extent, and 1234567890 has ten digits. In the
  // last case the terminator comes after two of the six control characters; its literal is split
  // because "\x1e00" would be read as one long hex escape.
  const Case cases[] = {
      {"format list without parentheses", describe("ATTR", "1600;&", "VAL", "A,B")},
      {"blank after the closing parenthesis", describe("ATTR", "1600;&", "VAL", "(A) ")},
      {"repeat above 2^31-1", describe("ATTR", "1600;&", "VAL", "(2147483648A)")},
      {"width above 2^31-1", describe("ATTR", "1600;&", "VAL", "(A(2147483648))")},
      {"numeric descriptor with one dimension", describe("ARRY", "2600;&", "1,5", "(I)")},
      {"numeric descriptor short of extents", describe("ARRY", "2600;&", "2,3", "(I)")},
      {"numeric descriptor item over 9 characters", describe("ARRY", "2600;&", "2,1234567890,3", "(I)")},
      {"field terminator inside the controls", {"ATTR", "16\x1e" "00;&X\x1e"}},
  };
  for (const Case& c : cases) {
    DdrRead r = read_ddr_of(dir, ddr_with({c.field}) + record_with({}));
    EXPECT_EQ(r.result, 0) << c.name;
    EXPECT_EQ(r.status, DDF_FAILED) << c.name;
  }
  // A field shorter than its controls: its directory entry gives it 2 bytes.
  std::string short_field = ddr_with({describe("ATTR", "1600;&", "VAL", "(A)")});
  // The search starts behind the leader and so finds the tag in the directory, which comes before
  // the field area.
  const std::size_t entry = short_field.find("ATTR", 24);
  // The length follows the four-character tag and is as wide as the digit at offset 20 says. For
  // '3' this writes "002", too short for the six characters of "1600;&".
  ddf_writer::patch(short_field, entry + 4, std::string(static_cast<std::size_t>(short_field[20] - '1'), '0') + "2");
  DdrRead r = read_ddr_of(dir, short_field + record_with({}));
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.status, DDF_FAILED);
  // Counterpart to the failures: two dimensions with both extents and a further item pass, and so
  // do blanks before the opening parenthesis.
  DdrRead fine = read_ddr_of(dir, ddr_with({describe("ARRY", "2600;&", "2,3,4,5", "(I)"),
                                            describe("ATR2", "1600;&", "VAL", "   (A)")}));
  EXPECT_EQ(fine.result, 1);
}

TEST(DdfReadDdr, SecondCallCopiesAgainWithoutParsing) {
  test_support::TempDir dir;
  std::string ddr = valid_ddr();
  std::string path = dir.file("a.ddf");
  test_support::write_file(path, ddr + record_with({{"ATTR", ddf_writer::units({"x"})}}));
  std::int32_t level = 0;
  std::string ext, charset, bytes;
  std::FILE* stream = nullptr;
  ASSERT_EQ(ddf_open(path, 'R', level, ext, charset, stream), 1);
  std::int16_t status = 0;
  ASSERT_EQ(ddf_read_ddr(stream, bytes, status), 1);
  // Moving to the end of the file shows that the second call finds the start of the record by
  // itself.
  std::fseek(stream, 0, SEEK_END);
  // Emptied so that the comparison can't succeed on bytes left from the first call.
  bytes.clear();
  ASSERT_EQ(ddf_read_ddr(stream, bytes, status), 1);
  EXPECT_EQ(bytes, ddr);
  // The stream stands right behind the descriptive record again, just as after a first read.
  EXPECT_EQ(std::ftell(stream), static_cast<long>(ddr.size()));
  EXPECT_EQ(status, DDF_RECORD_END);
  ddf_close(stream);
}

}  // namespace
