// Walking the data of a file value by value: the position statuses and
// their precedence, the end of the file, the label odometer, leader reuse,
// the checks that fail a data record, and calls made out of order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

// One-character strings rather than chars, so that "1" + UT joins text; a literal plus a char
// would move the literal's pointer instead.
const std::string UT(1, ddf_writer::unit_terminator);
const std::string FT(1, ddf_writer::field_terminator);

// The public calls one by one, for what the walk does not show.
class Reader {
 public:
  // A constructor has no result to return, so that of ddf_open stays in opened for the test to
  // check. The level, extension and character set are dropped.
  explicit Reader(const std::string& path) {
    std::int32_t level = 0;
    std::string ext;
    std::string charset;
    opened = ddf_open(path, 'R', level, ext, charset, stream);
  }
  // stream starts as null and is closed here if ddf_open set it, so a failed ASSERT that leaves a
  // test early still closes the file.
  ~Reader() {
    if (stream != nullptr) ddf_close(stream);
  }
  // Two copies would hold the same FILE and close it twice.
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  int read_ddr() {
    std::string buffer;
    return ddf_read_ddr(stream, buffer, status);
  }
  // The outputs are members and are not reset between calls, so whatever a call leaves unwritten
  // still shows what the test or the previous read put there.
  int read() { return ddf_read_subfield(stream, tag, leader_id, value, length, status); }
  // Asks about the tag currently held: the one from the last read, unless the test has set
  // another.
  int check() { return ddf_check_subfield(stream, tag, label, format); }

  int opened = 0;
  std::FILE* stream = nullptr;
  std::string tag;
  char leader_id = 0;
  std::string value;
  std::int32_t length = 0;
  std::int16_t status = 0;
  std::string label;
  std::string format;
};

// Statuses of all values of a file read to its end, and the result and
// status of the one call after the last value.
struct Statuses {
  std::vector<int> values;
  // -1 stands for "no such call was made". It matches neither the result 0 nor the status 4 the
  // tests expect, so a file that did not open cannot pass.
  int after_result = -1;
  int after_status = -1;
  std::string after_value;
  int after_length = -1;
};

// Collects statuses until a read fails, or until one more call has been made after a status 4. For
// statuses 2, 4 the third call goes into the after_ members, whatever it returns.
Statuses read_statuses(const std::string& path) {
  Statuses out;
  Reader reader(path);
  if (reader.opened != 1 || reader.read_ddr() != 1) return out;
  // The bound ends the loop if the reads neither fail nor reach status 4; the after_ members then
  // keep their -1.
  for (int guard = 0; guard < 1000; ++guard) {
    // Marks set before each call: if the call after the end left its outputs alone, "stale" and 99
    // would turn up in after_value and after_length.
    reader.value = "stale";
    reader.length = 99;
    int result = reader.read();
    if (result == 0 || (!out.values.empty() && out.values.back() == 4)) {
      out.after_result = result;
      out.after_status = reader.status;
      out.after_value = reader.value;
      out.after_length = reader.length;
      break;
    }
    out.values.push_back(reader.status);
  }
  return out;
}

// The format (A) names one subfield and is used again for further values: a field of a, b and c
// gives three values.
std::string plain_ddr() {
  return ddr_with({describe("FRST", "1600;&", "", "(A)"), describe("SCND", "1600;&", "", "(A)")});
}

// 1 is a value inside a field, 2 the first of a record, 3 the last of a record, 4 the last of the
// file, 5 the last of a field, 6 the first of a field. Where several fit, 4 goes before 3, 3
// before 2 (a record of a single value gives 3), 2 before 5 (a first field of one value gives 2)
// and 5 before 6 (a middle field of one value gives 5).
TEST(Statuses, PrecedenceWithinARecordAndAtTheEndOfTheFile) {
  struct Case {
    const char* name;
    std::vector<Field> record;
    std::vector<int> statuses;  // when more records follow
  };
  // In the last case the unit terminator after "a" opens one more value, which the field
  // terminator ends at once: it is empty but has its own status, 3.
  const Case cases[] = {
      {"two fields of two values", {{"0001", "1" + UT + "2" + FT}, {"FRST", "a" + UT + "b" + FT}}, {2, 5, 6, 3}},
      {"one value, then three", {{"0001", "1" + FT}, {"FRST", ddf_writer::units({"a", "b", "c"})}}, {2, 6, 1, 3}},
      {"a single value in the middle",
       {{"0001", "1" + FT}, {"FRST", "a" + FT}, {"SCND", "x" + UT + "y" + FT}},
       {2, 5, 6, 3}},
      {"a single value", {{"0001", "1" + FT}}, {3}},
      {"two single-value fields", {{"0001", "1" + FT}, {"FRST", "a" + FT}}, {2, 3}},
      {"one field of three values", {{"0001", ddf_writer::units({"1", "2", "3"})}}, {2, 1, 3}},
      {"an empty last value", {{"0001", "1" + FT}, {"FRST", "a" + UT + FT}}, {2, 6, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    std::string record = ddf_writer::data_record(c.record);
    test_support::write_file(dir.file("f.ddf"), plain_ddr() + record + record);
    // The record is written twice, and its copies differ in the final status alone: {2, 3} becomes
    // {2, 3, 2, 4}.
    std::vector<int> expected = c.statuses;
    std::vector<int> last = c.statuses;
    last.back() = 4;
    expected.insert(expected.end(), last.begin(), last.end());
    Statuses got = read_statuses(dir.file("f.ddf"));
    EXPECT_EQ(got.values, expected);
    // The call after the file's last value finds no record: 0 with status 4,
    // and the value it was given comes back empty.
    EXPECT_EQ(got.after_result, 0);
    EXPECT_EQ(got.after_status, 4);
    EXPECT_EQ(got.after_value, "");
    EXPECT_EQ(got.after_length, 0);
  }
}

// A single caret or byte 26 behind the last record counts as the end, so the last value already
// has status 4. Another byte looks like the start of a further record: the last value stays at 3,
// and the end shows in the next read.
TEST(Statuses, EndOfFileMarksAfterTheLastRecord) {
  struct Case {
    const char* name;
    std::string trailer;
    int last_status;
  };
  const Case cases[] = {
      {"nothing", "", 4},
      {"a caret", "^", 4},
      {"byte 26", "\x1a", 4},
      {"any other byte", "x", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    test_support::write_file(dir.file("f.ddf"),
                           plain_ddr() + record_with({{"FRST", "a" + FT}}) + record_with({{"FRST", "b" + FT}}) +
                               c.trailer);
    Statuses got = read_statuses(dir.file("f.ddf"));
    EXPECT_EQ(got.values, (std::vector<int>{2, 3, 2, c.last_status}));
    // This holds for the trailing "x" too: a record of one byte is cut short by the end of the
    // file, which gives 0 with status 4, not the status 0 of a bad record.
    EXPECT_EQ(got.after_result, 0);
    EXPECT_EQ(got.after_status, 4);
  }
}

// The 2 is the value of field 0001, which record_with puts in front. It is handed out before the
// read fails at PLAN.
TEST(Statuses, AFieldWithoutAnyValueFailsTheRead) {
  // An unformatted field of terminators only, or of no bytes at all.
  for (const std::string& data : {UT + UT + FT, std::string()}) {
    SCOPED_TRACE(data.size());
    test_support::TempDir dir;
    // Another record follows, so the end status 0 can come from the field itself; at the end of
    // the file it would be 4.
    std::string file = ddr_with({describe("PLAN", "1600;&", "", "")}) + record_with({{"PLAN", data}}) +
                       record_with({});
    ddf_walk::Walk walk = ddf_walk::walk_bytes(dir.path().string(), file);
    EXPECT_EQ(ddf_walk::statuses(walk), std::vector<int>{2});
    EXPECT_EQ(walk.end_status, 0);
  }
}

// "*" parts the groups and "!" the labels within one. For A!B*C!D the first group turns with each
// value and the second when the first wraps: A!C, B!C, A!D, B!D, then A!C again. A leading "*"
// leaves a first group of one empty label, hence "!X".
TEST(Labels, OdometerFirstGroupFastest) {
  struct Case {
    const char* labels;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"A!B*C!D", {"A!C", "B!C", "A!D", "B!D", "A!C"}},
      {"A!B!C", {"A", "B", "C", "A", "B"}},
      {"*X!Y", {"!X", "!Y", "!X", "!Y", "!X"}},
      {"A!!B", {"A", "", "B", "A", ""}},
      {"A*B!C", {"A!B", "A!C", "A!B", "A!C", "A!B"}},
      {"A*B*C", {"A!B!C", "A!B!C", "A!B!C", "A!B!C", "A!B!C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels);
    test_support::TempDir dir;
    // Five values are one more than the largest label set here has combinations (2 x 2), so each
    // case also shows the return to the start.
    std::string file = ddr_with({describe("LABL", "1600;&", c.labels, "")}) +
                       record_with({{"LABL", ddf_writer::units({"1", "2", "3", "4", "5"})}});
    ddf_walk::Walk walk = ddf_walk::walk_bytes(dir.path().string(), file);
    std::vector<std::string> labels;
    // Leaves out the value of field 0001 that comes first in the record.
    for (const auto& v : walk.values)
      if (v.tag == "LABL") labels.push_back(v.label);
    EXPECT_EQ(labels, c.expected);
  }
}

// The second LABL field starts at A again, although the first one stopped at B; it then runs
// through C and wraps to A at "6". The next record starts at A as well.
TEST(Labels, EveryFieldStartsAtItsFirstLabel) {
  test_support::TempDir dir;
  std::string file =
      ddr_with({describe("LABL", "1600;&", "A!B!C", ""), describe("PLAN", "1600;&", "", "")}) +
      record_with({{"LABL", ddf_writer::units({"1", "2"})},
                   {"LABL", ddf_writer::units({"3", "4", "5", "6"})},
                   {"PLAN", ddf_writer::units({"7"})}}) +
      record_with({{"LABL", ddf_writer::units({"8"})}});
  ddf_walk::Walk walk = ddf_walk::walk_bytes(dir.path().string(), file);
  // A line holds status, tag, label, format and value. The format is empty here, which leaves two
  // spaces before the value.
  EXPECT_EQ(ddf_walk::lines(walk),
            (std::vector<std::string>{"2 0001   1", "6 LABL A  1", "5 LABL B  2", "6 LABL A  3", "1 LABL B  4",
                                      "1 LABL C  5", "5 LABL A  6", "3 PLAN   7", "2 0001   1", "4 LABL A  8"}));
}

TEST(LeaderReuse, LaterRecordsAreBareFieldAreas) {
  // A record before the one that announces reuse keeps its own leader.
  test_support::TempDir dir;
  // A leader identifier of R announces that the leader and directory of this record also serve the
  // ones after it.
  ddf_writer::RecordOptions reuse;
  reuse.leader_id = 'R';
  std::string before = ddf_writer::data_record({{"0001", "0" + FT}, {"FRST", "long" + FT}});
  std::string first = ddf_writer::data_record({{"0001", "1" + FT}, {"FRST", "ab" + FT}}, reuse);
  // The bare areas have no directory of their own, so their fields must have the lengths given in
  // first: 2 bytes for 0001 and 3 for FRST, terminators included.
  std::string file = plain_ddr() + before + first +
                     ddf_writer::field_area({{"0001", "2" + FT}, {"FRST", "cd" + FT}}) +
                     ddf_writer::field_area({{"0001", "3" + FT}, {"FRST", "ef" + FT}});
  ddf_walk::Walk walk = ddf_walk::walk_bytes(dir.path().string(), file);
  std::vector<std::string> seen;
  for (const auto& v : walk.values) seen.push_back(std::to_string(v.status) + v.leader_id + v.tag + "=" + v.value);
  // Values from the bare areas still carry the identifier R, while the record before the
  // announcement keeps D.
  EXPECT_EQ(seen, (std::vector<std::string>{"2D0001=0", "3DFRST=long", "2R0001=1", "3RFRST=ab", "2R0001=2",
                                            "3RFRST=cd", "2R0001=3", "4RFRST=ef"}));

  // A bare area cut short by the end of the file ends the walk with status 4.
  test_support::write_file(dir.file("short.ddf"), plain_ddr() + first + "2" + FT + "c");
  Statuses got = read_statuses(dir.file("short.ddf"));
  EXPECT_EQ(got.values, (std::vector<int>{2, 3}));
  EXPECT_EQ(got.after_result, 0);
  EXPECT_EQ(got.after_status, 4);
}

// Descriptions for the directory-order cases: ABCD before EFGH before 0010.
std::string ordered_ddr(char level) {
  ddf_writer::DdrOptions options;
  options.level = level;
  return ddr_with({describe("ABCD", "1600;&", "", "(A)"), describe("EFGH", "1600;&", "", "(A)"),
                   describe("0010", "1600;&", "", "(A)")},
                  options);
}

// Works on its own copy, so the calls can be nested and the record passed in stays as it was.
std::string patched(std::string record, std::size_t pos, const std::string& text) {
  ddf_writer::patch(record, pos, text);
  return record;
}

// A record whose directory has no entry, spelt out: the writing mode writes
// no record without fields.
std::string without_entries(char leader_id) { return std::string("00025 ") + leader_id + "     00025   1104" + FT; }

// At level 2 the record must begin with 0001 and keep to the order of the descriptions. Level 3
// drops both rules but still wants a description for the tag and at least one directory entry.
TEST(RecordChecks, BadRecordFailsTheFirstReadWithStatus0) {
  ddf_writer::RecordOptions wrong_id;
  wrong_id.leader_id = 'X';
  ddf_writer::RecordOptions short_tags;
  short_tags.layout.tag_size = 3;
  ddf_writer::RecordOptions fixed;
  fixed.layout = {3, 3, 4};  // entries of 10 bytes: tag, length, position
  const std::vector<Field> good = {{"0001", "1" + FT}, {"ABCD", "a" + FT}};
  struct Case {
    const char* name;
    char level;
    std::string record;
  };
  // Offsets count from the start of the record. The leader has the record length at 0, the base
  // address at 12 and the sizes of field length and position at 20 and 21. With the fixed layout
  // the second entry starts at 24 + 10 = 34, so its length is at 34 + 4 = 38 and its position at
  // 41.
  const Case cases[] = {
      {"leader identifier X", '2', ddf_writer::data_record(good, wrong_id)},
      {"tag size 3 against the DDR's 4", '2', ddf_writer::data_record(good, short_tags)},
      {"size of the field length 0", '2', patched(ddf_writer::data_record(good), 20, "0")},
      {"size of the field position 0", '2', patched(ddf_writer::data_record(good), 21, "0")},
      {"first tag 0010 at level 2", '2', ddf_writer::data_record({{"0010", "x" + FT}, {"0001", "1" + FT}})},
      {"EFGH before ABCD at level 2", '2',
       ddf_writer::data_record({{"0001", "1" + FT}, {"EFGH", "e" + FT}, {"ABCD", "a" + FT}})},
      {"a tag without description at level 3", '3',
       ddf_writer::data_record({{"0001", "1" + FT}, {"WXYZ", "w" + FT}})},
      {"no directory entry", '2', without_entries('D')},
      {"no directory entry at level 3", '3', without_entries('D')},
      {"no directory entry at level 3, leader reused", '3', without_entries('R')},
      // Lengths, positions and the base address are never negative.
      {"negative record length", '2', patched(ddf_writer::data_record(good, fixed), 0, "-0051")},
      {"negative base address", '2', patched(ddf_writer::data_record(good, fixed), 12, "-0045")},
      {"negative field length", '2', patched(ddf_writer::data_record(good, fixed), 38, "-01")},
      {"negative field position", '2', patched(ddf_writer::data_record(good, fixed), 41, "-01")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    // The good record behind the bad one keeps the end of the file, with its status 4, out of the
    // result.
    ddf_walk::Walk walk =
        ddf_walk::walk_bytes(dir.path().string(), ordered_ddr(c.level) + c.record + ddf_writer::data_record(good));
    EXPECT_EQ(walk.ddr, 1);
    // Not even the value of a sound 0001 field is handed out: these checks come before the first
    // value.
    EXPECT_TRUE(walk.values.empty());
    EXPECT_EQ(walk.end_status, 0);
  }
}

TEST(RecordChecks, RecordsThatPass) {
  ddf_writer::RecordOptions fixed;
  fixed.layout = {3, 3, 4};  // entries of 10 bytes: tag, length, position
  const std::vector<Field> pair = {{"0001", "1" + FT}, {"ABCD", "a" + FT}};
  struct Case {
    const char* name;
    char level;
    std::string record;
    std::vector<std::string> tags;
  };
  // Equal neighbours keep the description order, so a tag may repeat at level 2. The patched
  // positions lie at 24 + 7 = 31, behind the tag and length of the first entry, and ten bytes on
  // at 41.
  const Case cases[] = {
      {"a repeated tag in description order", '2',
       ddf_writer::data_record({{"0001", "1" + FT}, {"ABCD", "a" + FT}, {"ABCD", "b" + FT}, {"EFGH", "e" + FT}}),
       {"0001", "ABCD", "ABCD", "EFGH"}},
      {"EFGH before ABCD at level 3", '3',
       ddf_writer::data_record({{"0001", "1" + FT}, {"EFGH", "e" + FT}, {"ABCD", "a" + FT}}),
       {"0001", "EFGH", "ABCD"}},
      {"first tag 0010 at level 3", '3', ddf_writer::data_record({{"0010", "x" + FT}, {"0001", "1" + FT}}),
       {"0010", "0001"}},
      // The length comes from the base address and the last entry.
      {"record length 00000", '2', patched(ddf_writer::data_record(pair), 0, "00000"), {"0001", "ABCD"}},
      // Positions are never used: the fields are taken one after the other.
      {"wrong field positions", '2',
       patched(patched(ddf_writer::data_record(pair, fixed), 24 + 7, "999"), 24 + 17, "000"), {"0001", "ABCD"}},
      {"unchecked leader characters", '2',
       patched(patched(patched(ddf_writer::data_record(pair), 5, "9"), 7, "?abc?"), 17, "xyz"), {"0001", "ABCD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    // A second record shows that the first was read to its end and no further.
    ddf_walk::Walk walk =
        ddf_walk::walk_bytes(dir.path().string(), ordered_ddr(c.level) + c.record + ddf_writer::data_record(pair));
    std::vector<std::string> tags;
    for (const auto& v : walk.values) tags.push_back(v.tag);
    std::vector<std::string> expected = c.tags;
    // Had the first record been read too far or not far enough, the tags of the second would not
    // follow here intact.
    expected.insert(expected.end(), {"0001", "ABCD"});
    EXPECT_EQ(tags, expected);
    // Stops the test before back() is called on an empty vector, which is undefined.
    ASSERT_FALSE(walk.values.empty());
    EXPECT_EQ(walk.values.back().status, 4);
  }
}

// The complete first record ends with 3, since bytes follow it. Nothing of the cut record is
// handed out, not even 0001 in the last case, where its bytes are all there.
TEST(RecordChecks, RecordCutShortByTheEndOfTheFileGivesStatus4) {
  const std::string record = ddf_writer::data_record({{"0001", "1" + FT}, {"ABCD", "abc" + FT}});
  struct Case {
    const char* name;
    std::size_t keep;
  };
  // The leader is 24 bytes long, so 10 ends within it and 30 lies six bytes into the directory.
  // The last case loses the "c" and the field terminator.
  const Case cases[] = {
      {"inside the leader", 10},
      {"inside the directory", 30},
      {"inside the field area", record.size() - 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    test_support::write_file(dir.file("f.ddf"), ordered_ddr('2') + record + record.substr(0, c.keep));
    Statuses got = read_statuses(dir.file("f.ddf"));
    EXPECT_EQ(got.values, (std::vector<int>{2, 3}));
    EXPECT_EQ(got.after_result, 0);
    EXPECT_EQ(got.after_status, 4);
  }
}

TEST(CallOrder, ReadBeforeTheDdrFailsAndChangesNothing) {
  test_support::TempDir dir;
  test_support::write_file(dir.file("f.ddf"), plain_ddr() + record_with({{"FRST", "a" + FT}}));
  Reader reader(dir.file("f.ddf"));
  ASSERT_EQ(reader.opened, 1);
  reader.tag = "TAG";
  reader.leader_id = 'Q';
  reader.value = "old";
  reader.length = 7;
  reader.status = 5;
  EXPECT_EQ(reader.read(), 0);
  // The status is the one output that is written: 5 becomes 0.
  EXPECT_EQ(reader.status, 0);
  EXPECT_EQ(reader.tag, "TAG");
  EXPECT_EQ(reader.leader_id, 'Q');
  EXPECT_EQ(reader.value, "old");
  EXPECT_EQ(reader.length, 7);
  // The DDR and the first record then read as if nothing had happened.
  ASSERT_EQ(reader.read_ddr(), 1);
  EXPECT_EQ(reader.status, 3);
  ASSERT_EQ(reader.read(), 1);
  EXPECT_EQ(reader.tag, "0001");
  EXPECT_EQ(reader.value, "1");
  EXPECT_EQ(reader.status, 2);
}

TEST(CallOrder, CheckBeforeTheFirstReadFailsAndChangesNothing) {
  test_support::TempDir dir;
  test_support::write_file(dir.file("f.ddf"),
                         ddr_with({describe("LABL", "1600;&", "X!Y", "(A(1))")}) +
                             record_with({{"LABL", "pq" + FT}}));
  Reader reader(dir.file("f.ddf"));
  ASSERT_EQ(reader.opened, 1);
  ASSERT_EQ(reader.read_ddr(), 1);
  reader.label = "old label";
  reader.format = "old format";
  // One tag with labels and a format and one without: both must fail before the first read.
  for (const char* tag : {"LABL", "0001"}) {
    SCOPED_TRACE(tag);
    reader.tag = tag;
    EXPECT_EQ(reader.check(), 0);
    EXPECT_EQ(reader.label, "old label");
    EXPECT_EQ(reader.format, "old format");
  }
  // Reading then goes on as usual, labels and formats included.
  std::vector<std::string> seen;
  // Stops at status 4 without a further read. The format A(1) cuts "pq" into two values without a
  // unit terminator, and the first still gets label X, so the failed checks did not move the
  // labels on.
  while (reader.read() == 1) {
    EXPECT_EQ(reader.check(), 1);
    seen.push_back(reader.tag + ":" + reader.label + ":" + reader.format + ":" + reader.value);
    if (reader.status == 4) break;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0001:::1", "LABL:X:A(1):p", "LABL:Y:A(1):q"}));
}

// Compare the calls on a known stream made too early: there a read sets the status to 0 and a
// check keeps label and format. With an unknown stream the read leaves even the status alone, and
// the check empties both strings.
TEST(CallOrder, UnknownStreamWritesNothing) {
  // Another file is open meanwhile, so the table of open files is not empty.
  test_support::TempDir dir;
  test_support::write_file(dir.file("f.ddf"), plain_ddr() + record_with({}));
  Reader reader(dir.file("f.ddf"));
  ASSERT_EQ(reader.opened, 1);
  ASSERT_EQ(reader.read_ddr(), 1);
  std::FILE* foreign = std::tmpfile();
  ASSERT_NE(foreign, nullptr);
  // The cast gives both list elements the type FILE*; a plain nullptr next to foreign would not
  // let the list's type be deduced.
  for (std::FILE* stream : {static_cast<std::FILE*>(nullptr), foreign}) {
    std::string tag = "TAG";
    char leader = 'Q';
    std::string value = "old";
    std::int32_t length = 7;
    std::int16_t status = 5;
    EXPECT_EQ(ddf_read_subfield(stream, tag, leader, value, length, status), 0);
    EXPECT_EQ(tag, "TAG");
    EXPECT_EQ(leader, 'Q');
    EXPECT_EQ(value, "old");
    EXPECT_EQ(length, 7);
    EXPECT_EQ(status, 5);
    std::string label = "old";
    std::string format = "old";
    EXPECT_EQ(ddf_check_subfield(stream, "0001", label, format), 0);
    EXPECT_EQ(label, "");
    EXPECT_EQ(format, "");
  }
  // ddf_open did not hand out this stream, so the test closes it itself.
  std::fclose(foreign);
}

}  // namespace

namespace {

// A record that fails while its fields are cut is not handed out piecemeal
// later: a caller that reads on gets the next record, from its start.
TEST(CallOrder, ReadingOnAfterAFailedRecordStartsWithTheNextRecord) {
  test_support::TempDir dir;
  // SCND lacks its field terminator, which fails the whole record.
  std::string broken = record_with({{"FRST", "a" + FT}, {"SCND", "b"}});
  std::string good = record_with({{"FRST", "c" + FT}, {"SCND", "d" + FT}});
  test_support::write_file(dir.file("f.ddf"), plain_ddr() + broken + good);
  Reader reader(dir.file("f.ddf"));
  ASSERT_EQ(reader.read_ddr(), 1);
  // The first call fails although 0001 and FRST come before the broken field: the fields are cut
  // before a value is handed out.
  EXPECT_EQ(reader.read(), 0);
  EXPECT_EQ(reader.status, 0);
  EXPECT_EQ(reader.value, "");
  std::vector<std::string> seen;
  while (reader.read() == 1) {
    seen.push_back(std::to_string(reader.status) + " " + reader.tag + " " + reader.value);
    if (reader.status == 4) break;
  }
  // The "c" shows that these values come from the second record; the "a" of the failed one does
  // not appear.
  EXPECT_EQ(seen, (std::vector<std::string>{"2 0001 1", "5 FRST c", "4 SCND d"}));
}

}  // namespace
