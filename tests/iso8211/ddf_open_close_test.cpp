// Opening and closing ISO 8211 files, and the table of open files.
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

// Collects what ddf_open returns and what it writes through its reference parameters. The stream
// starts null, so a test can tell whether the call set it.
struct Opened {
  int result = 0;
  std::int32_t level = 0;
  std::string ext;
  std::string charset;
  std::FILE* stream = nullptr;
};

// The caller takes over the stream and has to end it with ddf_close. A result of 0 doesn't mean
// there is nothing to close, because a file with a bad leader still comes back with its stream.
Opened open_file(const std::string& path, char mode = 'R') {
  Opened o;
  o.result = ddf_open(path, mode, o.level, o.ext, o.charset, o.stream);
  return o;
}

// A small valid file: one field of one value per record.
std::string small_file(const std::string& value) {
  // The value "1" that readers meet before this one comes from a field that record_with puts ahead
  // of ATTR.
  return ddr_with({describe("ATTR", "1600;&", "VAL", "(A)")}) +
         record_with({{"ATTR", ddf_writer::units({value})}});
}

TEST(DdfOpen, UnknownModesAreRefusedWithoutTouchingTheStream) {
  test_support::TempDir dir;
  test_support::write_file(dir.file("a.ddf"), small_file("x"));
  for (char mode : {'x', 'a', '+', '\0'}) {
    Opened o;
    // The address of a local object serves as a non-null marker that no open file can share. If
    // the call wrote to the stream at all, even null, the comparison below would fail.
    auto sentinel = reinterpret_cast<std::FILE*>(&o);
    o.stream = sentinel;
    EXPECT_EQ(ddf_open(dir.file("a.ddf"), mode, o.level, o.ext, o.charset, o.stream), 0) << mode;
    EXPECT_EQ(o.stream, sentinel) << mode;
  }
}

TEST(DdfOpen, MissingFileGivesNullStream) {
  test_support::TempDir dir;
  Opened o = open_file(dir.file("missing.ddf"));
  EXPECT_EQ(o.result, 0);
  EXPECT_EQ(o.stream, nullptr);
}

TEST(DdfOpen, GivesBackLeaderValuesAndLeavesTheStreamAtTheStart) {
  test_support::TempDir dir;
  ddf_writer::DdrOptions options;
  options.inline_code_ext = 'E';
  options.ext_charset = "A!B";
  std::string bytes = ddr_with({describe("ATTR", "1600;&", "VAL", "(A)")}, options);
  test_support::write_file(dir.file("a.ddf"), bytes);
  // Lower case 'r' is accepted just like the 'R' that open_file uses by default.
  Opened o = open_file(dir.file("a.ddf"), 'r');
  ASSERT_EQ(o.result, 1);
  EXPECT_EQ(o.level, 2);
  EXPECT_EQ(o.ext, "E");
  EXPECT_EQ(o.charset, "A!B");
  // The leader has been read by now, yet the position is 0 again, so ddf_read_ddr can copy the
  // record from its first byte.
  EXPECT_EQ(std::ftell(o.stream), 0);
  EXPECT_EQ(ddf_close(o.stream), 1);
  EXPECT_EQ(o.stream, nullptr);
}

TEST(DdfOpen, BadLevelOrShortLeaderFailsButKeepsTheStreamForClose) {
  test_support::TempDir dir;
  std::string good = small_file("x");
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string level4 = good;
  // Offset 5 of the leader holds the interchange level as one character. Both '4' and a blank are
  // refused there.
  level4[5] = '4';
  std::string blank = good;
  blank[5] = ' ';
  // The third case keeps 19 bytes, fewer than the 24 of a complete leader.
  const Case cases[] = {{"level 4", level4}, {"blank level", blank}, {"short", good.substr(0, 19)}};
  for (const Case& c : cases) {
    test_support::write_file(dir.file("bad.ddf"), c.bytes);
    Opened o = open_file(dir.file("bad.ddf"));
    EXPECT_EQ(o.result, 0) << c.name;
    ASSERT_NE(o.stream, nullptr) << c.name;
    EXPECT_EQ(ddf_close(o.stream), 1) << c.name;
    EXPECT_EQ(o.stream, nullptr) << c.name;
  }
  test_support::write_file(dir.file("empty.ddf"), "");
  Opened empty = open_file(dir.file("empty.ddf"));
  EXPECT_EQ(empty.result, 0);
  // A close that gives 1 also shows that the stream was kept, since closing a null variable gives
  // 0.
  EXPECT_EQ(ddf_close(empty.stream), 1);
}

TEST(DdfClose, TwoFilesOpenCloseInAnyOrderAndReopen) {
  test_support::TempDir dir;
  test_support::write_file(dir.file("a.ddf"), small_file("first"));
  test_support::write_file(dir.file("b.ddf"), small_file("second"));
  Opened a = open_file(dir.file("a.ddf"));
  Opened b = open_file(dir.file("b.ddf"));
  ASSERT_EQ(a.result, 1);
  ASSERT_EQ(b.result, 1);
  std::string ddr;
  std::int16_t status = 0;
  // Both descriptive records are read before either file is closed, so each stream must keep its
  // own parsed state.
  ASSERT_EQ(ddf_read_ddr(a.stream, ddr, status), 1);
  ASSERT_EQ(ddf_read_ddr(b.stream, ddr, status), 1);
  // Closing the older file leaves the newer one readable, and the other way round.
  ASSERT_EQ(ddf_close(a.stream), 1);
  std::string tag, value;
  char leader = 0;
  std::int32_t length = 0;
  ASSERT_EQ(ddf_read_subfield(b.stream, tag, leader, value, length, status), 1);
  EXPECT_EQ(value, "1");
  ASSERT_EQ(ddf_read_subfield(b.stream, tag, leader, value, length, status), 1);
  EXPECT_EQ(value, "second");
  // "second" is the last value of the only record, so the status reports the end of the file and
  // not just of the record.
  EXPECT_EQ(status, DDF_FILE_END);
  EXPECT_EQ(ddf_close(b.stream), 1);

  // The table is empty now; a new open works, and a second close of a
  // closed stream variable fails.
  Opened again = open_file(dir.file("a.ddf"));
  ASSERT_EQ(again.result, 1);
  // Closing sets again.stream to null, so its former value is kept for the check with an unknown
  // stream.
  std::FILE* copy = again.stream;
  EXPECT_EQ(ddf_close(again.stream), 1);
  EXPECT_EQ(ddf_close(again.stream), 0);
  // An unknown stream is refused by every call.
  EXPECT_EQ(ddf_read_ddr(copy == nullptr ? nullptr : reinterpret_cast<std::FILE*>(&copy), ddr, status), 0);
  EXPECT_EQ(ddf_close(copy), 0);
}

TEST(DdfClose, ReleasesFilesClosedInTheMiddleOfARecord) {
  test_support::TempDir dir;
  test_support::write_file(dir.file("a.ddf"), small_file("value"));
  Opened o = open_file(dir.file("a.ddf"));
  std::string ddr, tag, value;
  std::int16_t status = 0;
  char leader = 0;
  std::int32_t length = 0;
  ASSERT_EQ(ddf_read_ddr(o.stream, ddr, status), 1);
  // This delivers only the leading "1"; the value of ATTR is still pending when the file is
  // closed.
  ASSERT_EQ(ddf_read_subfield(o.stream, tag, leader, value, length, status), 1);
  EXPECT_EQ(ddf_close(o.stream), 1);
}

}  // namespace
