// The writing mode: what the writing calls write, the reading calls give
// back as it was given; what they cannot write so, they refuse, and
// nothing of it reaches the file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "iso8211/ddf.h"
#include "support/test_support.h"

using namespace kelvador::iso8211;

namespace {

// The field terminator, which closes a field's area in the file, and below it the unit terminator,
// which parts delimited values inside a field.
const std::string FT(1, '\x1e');
const std::string UT(1, '\x1f');

// Labels and formats given here are present even when empty. A test that needs them absent writes
// the description out in braces with std::nullopt, because the two cases must stay apart through
// writing and reading.
DdfFieldDescription described(const std::string& tag, const std::string& controls, const std::string& labels,
                              const std::string& formats) {
  return {tag, controls, "NAME", labels, formats};
}

// A level-2 DDR: the file control field, the record identifier and fields.
std::vector<DdfFieldDescription> with_identifier(const std::vector<DdfFieldDescription>& fields) {
  // The two reserved fields stand before the caller's, since a level-2 DDR without the record
  // identifier, or with a reserved tag after another, is refused. The tags have four characters,
  // so the caller's must have four too.
  std::vector<DdfFieldDescription> all = {{"0000", "0000;&", "TEST", std::nullopt, std::nullopt},
                                          {"0001", "0100;&", "RECORD ID", "", ""}};
  all.insert(all.end(), fields.begin(), fields.end());
  return all;
}

// One value as written or read back: its field's tag, its bytes, and the
// field of its record it stands in.
struct Value {
  std::string tag;
  std::string bytes;
  // Counts from 0, the record identifier's place. Values next to each other with the same number
  // share a field, so two fields of one tag in a row can be told from one field with two values.
  int field = 0;
  // Takes in the field number, so comparing records also checks where the fields begin and end,
  // not just the bytes.
  bool operator==(const Value&) const = default;
};
using Record = std::vector<Value>;

// Records where each value carries only tag and bytes: fields are counted
// by tag changes, or by a field number given.
Record record_of(const std::vector<std::pair<std::string, std::string>>& values) {
  // Starts with identifier "1" in field 0. With LINE "ab" and LINE "cd" after it, the change of
  // tag gives both field 1. Two adjacent fields of one tag cannot be told this way; such records
  // are written out as values.
  Record record{{"0001", "1", 0}};
  for (const auto& [tag, bytes] : values) {
    const int field = record.back().tag == tag ? record.back().field : record.back().field + 1;
    record.push_back({tag, bytes, field});
  }
  return record;
}

// The guard is tied to the stream member, which must therefore be declared before it. The
// constructor opens into that member afterwards, a close sets it to null, and leaving the scope
// closes a file that is still open. That is why tests put a Writer in a block of its own before
// they read the file.
struct Writer {
  std::FILE* stream = nullptr;
  DdfStreamGuard guard{stream};

  // The open takes levels 0 and 4 as well; it is the DDR call that refuses them, as DdrRefusals
  // shows. The check is an EXPECT because a fatal assertion cannot be used in a constructor.
  explicit Writer(const std::string& path, std::int32_t level = 2) {
    std::string ice = " ";
    std::string charset = "   ";
    EXPECT_EQ(ddf_open(path, 'W', level, ice, charset, stream), 1);
  }
  int ddr(const std::vector<DdfFieldDescription>& fields, const DdfDdrLayout& layout = {}) {
    return ddf_write_ddr(stream, layout, fields);
  }
  // Writes a record value by value; the result of its end, or 0 at the
  // first refused call.
  int record(const Record& values, char leader_id = 'D') {
    DdfRecordLeader leader;
    leader.leader_id = leader_id;
    // An early return needs no clean-up: a refusal drops the record in hand, and a new record can
    // be begun straight after it.
    if (ddf_begin_record(stream, leader) == 0) return 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Fields are ended here only between two values of different fields; the last one is ended
      // with the record. An empty record goes straight from its begin to its end, which is where
      // it is refused.
      if (i > 0 && values[i].field != values[i - 1].field && ddf_end_field(stream) == 0) return 0;
      const Value& v = values[i];
      // The length goes beside the bytes, so values that hold zero bytes are written whole.
      if (ddf_write_subfield(stream, v.tag, v.bytes, static_cast<std::int32_t>(v.bytes.size())) == 0) return 0;
    }
    return ddf_end_record(stream);
  }
};

// A file opened for reading; its DDR is read when asked for.
struct Reader {
  std::FILE* stream = nullptr;
  DdfStreamGuard guard{stream};
  // The open's result is kept rather than asserted, so a file that cannot be opened shows as a
  // failed read_ddr.
  int opened = 0;
  // Set by the reading of the DDR and handed on to the loop over the values, which must know
  // whether the file ends there.
  std::int16_t status = 0;

  explicit Reader(const std::string& path) {
    std::int32_t level = 0;
    std::string ice;
    std::string charset;
    opened = ddf_open(path, 'R', level, ice, charset, stream);
  }
  int read_ddr() {
    std::string ddr;
    return opened == 1 ? ddf_read_ddr(stream, ddr, status) : 0;
  }
};

struct ReadBack {
  std::vector<Record> records;
  std::vector<char> leader_ids;
  // True only when a status told of the file's end. A failed read leaves it false, with the
  // records gathered up to then.
  bool complete = false;
};

// Every value of the file, record by record, with the field it stands in.
ReadBack read_back(const std::string& path) {
  ReadBack back;
  Reader reader(path);
  if (reader.read_ddr() == 0) return back;
  std::FILE* stream = reader.stream;
  std::int16_t status = reader.status;
  // A file of a DDR alone ends here already, so no value is asked for and the result is complete
  // without records.
  if (status == DDF_FILE_END) back.complete = true;
  bool in_record = false;
  while (!back.complete) {
    std::string tag;
    std::string value;
    char leader_id = 0;
    std::int32_t length = 0;
    if (ddf_read_subfield(stream, tag, leader_id, value, length, status) == 0) break;
    DdfRecordLeader leader;
    std::int32_t field = 0;
    // Must follow the read: it tells of the value just handed out, and fails when there has been
    // none.
    EXPECT_EQ(ddf_check_record(stream, leader, field), 1);
    // A record is added when its first value arrives, so the end of the file never leaves an empty
    // one behind.
    if (!in_record) {
      back.records.emplace_back();
      back.leader_ids.push_back(leader_id);
    }
    back.records.back().push_back({tag, value, field});
    // The last value of a record carries the record's end or the file's end as its status; after
    // either, the next value opens a new record.
    in_record = status != DDF_RECORD_END && status != DDF_FILE_END;
    back.complete = status == DDF_FILE_END;
  }
  return back;
}

struct ShapeCase {
  const char* name;
  DdfFieldDescription field;
  std::vector<std::string> values;
};

// Each shape in a record of its own file, written and read back.
TEST(DdfWrite, FormatShapesReadBackAsWritten) {
  test_support::TempDir dir;
  // Bits are given from the high end of their bytes, with zeros after them: four bits 1010 are
  // "\xa0", twelve bits 123 in hex are "\x12\x30". A binary value without a width carries its own:
  // in "3012\xab\xc0" the 3 says that three digits follow, 012 is twelve bits, and two bytes hold
  // them; "10" is one digit and no bits. A value with a comma as its delimiter may hold a unit
  // terminator, and so may binary of fixed width.
  const ShapeCase cases[] = {
      {"fixed text and integers", described("LINE", "1600;&", "MODN!RCID", "(A(4),I(6))"), {"LE01", "     7"}},
      {"delimited text and reals, one empty", described("TEXT", "1600;&", "A!B!C!D", "(A,R,2A)"),
       {"abc", "-12.5", "", "x y"}},
      {"a delimiter of its own", described("LIST", "1600;&", "A!B", "(A(,),A(,))"), {"a\x1f" "b", "c"}},
      {"binary of 8, 16 and 32 bits", described("BINS", "1600;&", "A!B!C", "(B(8),B(16),B(32))"),
       {"\x7f", std::string("\x00\x05", 2), "\xff\xff\xff\xfe"}},
      {"bit fields that share bytes", described("BITS", "1600;&", "A!B!C!D!E", "(2B(4),B(12),B(4),B(8))"),
       {"\xa0", "\x50", "\x12\x30", "\x40", "\xff"}},
      {"bit fields ending inside a byte", described("BITS", "1600;&", "A!B", "(B(3),B(2))"), {"\xa0", "\x40"}},
      {"binary that carries its length", described("SELF", "1600;&", "A!B!C", "(B,A,B)"),
       {"3012\xab\xc0", "x", "10"}},
      {"a repeated group, reverting", described("REPT", "1600;&", "", "(A,2(I(2),A(1)))"),
       {"head", "01", "a", "02", "b", "03", "c"}},
      {"nested repeats", described("NEST", "1600;&", "A!B!C!D!E", "(A(2),2(I(3),R(4)))"),
       {"AB", "123", "1.50", "456", "-2.5"}},
      {"a label array of rows", described("SADR", "2600;&", "*X!Y", "(2R)"), {"1", "2", "3", "4", "5.5", "6"}},
      {"labels in two groups", described("GRID", "2600;&", "A!B*C!D", "(I(1))"), {"1", "2", "3", "4"}},
      {"rows of binary cells", described("CVLS", "2600;&", "*ELEVATION", "(B(16))"),
       {std::string("\x00\x0a", 2), "\x80\x01", std::string("\x1e\x1f", 2)}},
      {"a numeric array descriptor", described("ARRY", "2600;&", "2,2,3", "(I(1))"), {"1", "2", "3", "4", "5", "6"}},
      {"an array descriptor in the data", described("DATA", "2600;&", "", "(I(2))"),
       {"2", "2", "3", "01", "02", "03", "04", "05", "06"}},
      {"units of a vector field", described("UNIT", "1600;&", "", ""), {"a", "bc"}},
      {"units of an array, descriptor in the data", described("ARRU", "2600;&", "", ""),
       {"2", "1", "2", "x", "y"}},
      {"labels without formats", described("LABL", "1600;&", "A!B", ""), {"p", "q"}},
      {"an elementary field with formats", {"ELEM", "0100;&", "NAME", std::nullopt, "(I(4))"}, {"0042"}},
      {"fixed text one short as the last value", described("SHRT", "1600;&", "A!B", "(A(3),A(3))"), {"abc", "de"}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("shape.ddf");
    Record record{{"0001", "1", 0}};
    // All values of a case go into one field, so a shape that repeats must do so inside that
    // field.
    for (const std::string& value : c.values) record.push_back({c.field.tag, value, 1});
    {
      Writer writer(path);
      ASSERT_EQ(writer.ddr(with_identifier({c.field})), 1);
      ASSERT_EQ(writer.record(record), 1);
      // Closed by hand so that the result is checked, and before the reading, because bytes may
      // still be in the buffer until then.
      ASSERT_EQ(writer.guard.close(), 1);
    }
    const ReadBack back = read_back(path);
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.records, std::vector<Record>{record});
  }
}

TEST(DdfWrite, BitFieldsArePackedAsTheReadingCutsThem) {
  test_support::TempDir dir;
  const std::string path = dir.file("bits.ddf");
  Writer writer(path);
  ASSERT_EQ(writer.ddr(with_identifier({described("BITS", "1600;&", "A!B!C!D!E", "(2B(4),B(12),B(4),B(8))")})), 1);
  // The two records of "2B(4)" and the values after them are the same as in the shape test; there
  // the round trip is checked, here the bytes themselves, since a writer and a reader wrong in the
  // same way would agree.
  ASSERT_EQ(writer.record(record_of({{"BITS", "\xa0"}, {"BITS", "\x50"}, {"BITS", "\x12\x30"}, {"BITS", "\x40"},
                                     {"BITS", "\xff"}})),
            1);
  ASSERT_EQ(writer.guard.close(), 1);
  const std::string bytes = test_support::read_file(path);
  // The 4 bits of a0 and the 4 of 50 make a5; the 12 bits 123 and the 4 bits of 40 make 12 34; ff
  // fills its own byte. With the terminator that is five bytes, the end of the file.
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "\xa5\x12\x34\xff" + FT);
}

TEST(DdfWrite, FieldsRecordsAndLevelsAsGiven) {
  test_support::TempDir dir;
  const std::string path = dir.file("fields.ddf");
  // The first record has two ATID fields in a row, "a" alone and then "b" with "c", which only
  // ddf_end_field can part. The second has nothing but its identifier.
  const std::vector<Record> records = {
      {{"0001", "1", 0}, {"ATID", "a", 1}, {"ATID", "b", 2}, {"ATID", "c", 2}, {"TEXT", "t", 3}},
      {{"0001", "2", 0}},
      {{"0001", "3", 0}, {"TEXT", "u", 1}, {"TEXT", "v", 2}},
  };
  {
    Writer writer(path);
    ASSERT_EQ(writer.ddr(with_identifier({described("ATID", "1600;&", "", ""), described("TEXT", "1600;&", "", "")})),
              1);
    for (const Record& record : records) ASSERT_EQ(writer.record(record), 1);
  }
  const ReadBack back = read_back(path);
  EXPECT_TRUE(back.complete);
  EXPECT_EQ(back.records, records);

  // Level 1: no field controls, every data field one text.
  const std::string level1 = dir.file("level1.ddf");
  {
    Writer writer(level1, 1);
    ASSERT_EQ(writer.ddr({{"0001", "", "RECORD ID", std::nullopt, std::nullopt},
                          {"NOTE", "", "A NOTE", std::nullopt, std::nullopt}}),
              1);
    // At level 1 the unit terminator parts nothing: the text comes back as one value with the 0x1f
    // still inside it.
    ASSERT_EQ(writer.record({{"0001", "1", 0}, {"NOTE", "free\x1f" "text", 1}}), 1);
  }
  EXPECT_EQ(read_back(level1).records, (std::vector<Record>{{{"0001", "1", 0}, {"NOTE", "free\x1f" "text", 1}}}));
}

TEST(DdfWrite, LeaderReuseWritesBareFieldAreas) {
  test_support::TempDir dir;
  const auto cells = described("CVLS", "2600;&", "*ELEVATION", "(B(16))");
  std::vector<Record> records;
  // The values differ from row to row but keep their lengths, because later records have no leader
  // or directory of their own to tell of a change.
  for (char row = '1'; row <= '4'; ++row)
    records.push_back({{"0001", std::string(1, row), 0}, {"CVLS", std::string("\x00", 1) + row, 1}, {"CVLS", "\x7f\x7f", 1}});
  auto write = [&](const std::string& path, std::size_t count) {
    Writer writer(path);
    ASSERT_EQ(writer.ddr(with_identifier({cells})), 1);
    // Only the first record asks for reuse. The later ones ask for 'D' and still read back as 'R',
    // since the leader in force is the first one's.
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(writer.record(records[i], i == 0 ? 'R' : 'D'), 1);
  };
  // The file of one record is the measure: what the other file has beyond it is the three later
  // records.
  write(dir.file("one.ddf"), 1);
  write(dir.file("reuse.ddf"), records.size());
  const ReadBack back = read_back(dir.file("reuse.ddf"));
  EXPECT_EQ(back.records, records);
  EXPECT_EQ(back.leader_ids, (std::vector<char>{'R', 'R', 'R', 'R'}));
  // Each later record is its field area: 0001 (2 bytes) and CVLS (5 bytes).
  EXPECT_EQ(test_support::read_file(dir.path() / "reuse.ddf").size(),
            test_support::read_file(dir.path() / "one.ddf").size() + std::size_t{21});
}

// A refused call writes nothing: the file holds what was written before it.
TEST(DdfWrite, RefusalsLeaveOnlyWhatWasWrittenBefore) {
  test_support::TempDir dir;
  struct Case {
    const char* name;
    DdfFieldDescription field;
    Record record;
    char leader_id = 'D';
  };
  // Fixed text may be one place short, but only as the last value: "ab" in A(3) is taken and the
  // "cd" after it is refused. In B(12), "\x12\x34" has bits set in its last four places, where
  // "\x12\x30" would fit. "3016\xab" announces 16 bits and brings 8. The descriptor "2", "1", "1"
  // promises one value of a 1 by 1 array, and none comes.
  const Case cases[] = {
      {"a value too long for its fixed width", described("LINE", "1600;&", "A!B", "(A(4),I(6))"),
       record_of({{"LINE", "ABCDE"}})},
      {"a value two places short of its width", described("LINE", "1600;&", "A!B", "(A(4),I(6))"),
       record_of({{"LINE", "AB"}})},
      {"a value after one a place short", described("LINE", "1600;&", "A!B", "(2A(3))"),
       record_of({{"LINE", "ab"}, {"LINE", "cd"}})},
      {"a tag with no description", described("LINE", "1600;&", "A", "(A)"), record_of({{"NONE", "x"}})},
      {"a record without fields", described("LINE", "1600;&", "A", "(A)"), {}},
      {"a delimited value holding its delimiter", described("LINE", "1600;&", "A!B", "(2A)"),
       record_of({{"LINE", "a\x1f" "b"}, {"LINE", "c"}})},
      {"a field terminator inside a value", described("LINE", "1600;&", "A", "(A(3))"), record_of({{"LINE", "a\x1e" "b"}})},
      {"an empty unit, which the reading drops", described("UNIT", "1600;&", "", ""),
       record_of({{"UNIT", "a"}, {"UNIT", ""}})},
      {"binary of the wrong length", described("BINS", "1600;&", "A", "(B(16))"), record_of({{"BINS", "abc"}})},
      {"bits beyond the width", described("BITS", "1600;&", "A", "(B(12))"), record_of({{"BITS", "\x12\x34"}})},
      {"a binary length that its bits do not fill", described("SELF", "1600;&", "A", "(B)"),
       record_of({{"SELF", "3016\xab"}})},
      {"an array descriptor of one dimension", described("DATA", "2600;&", "", "(I(2))"),
       record_of({{"DATA", "1"}, {"DATA", "5"}})},
      {"an array descriptor without values", described("DATA", "2600;&", "", "(I(2))"),
       record_of({{"DATA", "2"}, {"DATA", "1"}, {"DATA", "1"}})},
      {"fields out of the order of their descriptions", described("LINE", "1600;&", "A", "(A)"),
       {{"LINE", "x", 0}, {"0001", "1", 1}}},
      {"a binary value a row end would take for the field's end", described("ROWS", "2600;&", "*A!B", "(B(8),A(1))"),
       record_of({{"ROWS", "\x01"}, {"ROWS", "a"}, {"ROWS", "\x1e"}, {"ROWS", "b"}})},
  };
  // Without the refused record, the file holds these bytes.
  auto unrefused = [&dir](const DdfFieldDescription& field) {
    // A name of its own, because the comparison below may evaluate its two sides in either order,
    // and this writing must not empty the file under test before it is read.
    const std::string path = dir.file("unrefused.ddf");
    {
      Writer writer(path);
      EXPECT_EQ(writer.ddr(with_identifier({field})), 1);
      EXPECT_EQ(writer.record({{"0001", "0", 0}}), 1);
      EXPECT_EQ(writer.record({{"0001", "2", 0}}), 1);
    }
    return test_support::read_file(path);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("refused.ddf");
    {
      Writer writer(path);
      ASSERT_EQ(writer.ddr(with_identifier({c.field})), 1);
      ASSERT_EQ(writer.record({{"0001", "0", 0}}), 1);
      // The refusal may come from a value, a field's end or the record's end; the helper gives 0
      // for each of them.
      EXPECT_EQ(writer.record(c.record, c.leader_id), 0);
      // The record in hand is gone: the next one is written as if the
      // refused one had never been begun.
      EXPECT_EQ(writer.record({{"0001", "2", 0}}), 1);
      // The close succeeds although a record was refused, because a whole one was written after
      // it. CloseWritesTheRecordInHand has the other case, where the refused record is the last
      // thing before the close.
      ASSERT_EQ(writer.guard.close(), 1);
    }
    EXPECT_EQ(test_support::read_file(path), unrefused(c.field));
  }
}

TEST(DdfWrite, ReusedLeadersRefuseOtherShapes) {
  test_support::TempDir dir;
  Writer writer(dir.file("reuse.ddf"));
  ASSERT_EQ(writer.ddr(with_identifier({described("TEXT", "1600;&", "A", "(A)")})), 1);
  // This record sets the leader and directory for those after it: an identifier of one byte and a
  // text of two, each with its terminator.
  ASSERT_EQ(writer.record(record_of({{"TEXT", "ab"}}), 'R'), 1);
  EXPECT_EQ(writer.record(record_of({{"TEXT", "abc"}})), 0) << "another field length";
  EXPECT_EQ(writer.record({{"0001", "1", 0}}), 0) << "another directory";
  // A bare field area must not start where the reading looks for the end.
  EXPECT_EQ(writer.record({{"0001", "^", 0}, {"TEXT", "ab", 1}}), 0);
  // The refusals above have not ended the reuse: a record of the first one's shape is still taken.
  EXPECT_EQ(writer.record(record_of({{"TEXT", "cd"}})), 1);
}

TEST(DdfWrite, DdrRefusals) {
  test_support::TempDir dir;
  DdfDdrLayout narrow;
  // The field area of 0000 holds its six controls and the four letters of "TEST" before its
  // terminator, and a length above 9 does not fit one digit.
  narrow.length_size = 1;
  DdfDdrLayout long_tags;
  long_tags.tag_size = 5;
  struct Case {
    const char* name;
    std::int32_t level;
    std::vector<DdfFieldDescription> fields;
    DdfDdrLayout layout;
  };
  // The level is judged by the DDR call, since the open has taken it. Controls have six characters
  // at level 2 and are empty at level 1, as the level-1 file in FieldsRecordsAndLevelsAsGiven has
  // them.
  const Case cases[] = {
      {"level 4", 4, with_identifier({}), {}},
      {"level 0", 0, with_identifier({}), {}},
      {"controls of five characters", 2, with_identifier({described("TEXT", "1600;", "A", "(A)")}), {}},
      {"controls at level 1", 1, {{"0001", "0100;&", "ID", std::nullopt, std::nullopt}}, {}},
      {"format controls that do not parse", 2, with_identifier({described("TEXT", "1600;&", "A", "(A")}), {}},
      {"a field terminator in a name", 2, with_identifier({{"TEXT", "1600;&", "A\x1e", "A", "(A)"}}), {}},
      {"a unit terminator in the labels", 2, with_identifier({described("TEXT", "1600;&", "A\x1f" "B", "(A)")}), {}},
      {"reserved tags after another at level 2", 2,
       {described("TEXT", "1600;&", "A", "(A)"), {"0001", "0100;&", "ID", "", ""}}, {}},
      {"no record identifier at level 2", 2, {described("TEXT", "1600;&", "A", "(A)")}, {}},
      {"a tag twice at level 2", 2,
       with_identifier({described("TEXT", "1600;&", "A", "(A)"), described("TEXT", "1600;&", "B", "(A)")}), {}},
      {"tags of two lengths", 2, with_identifier({described("TXT", "1600;&", "A", "(A)")}), {}},
      {"a tag size the tags do not have", 2, with_identifier({}), long_tags},
      {"a length size too small", 2, with_identifier({}), narrow},
      {"no description", 2, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("ddr.ddf");
    Writer writer(path, c.level);
    EXPECT_EQ(writer.ddr(c.fields, c.layout), 0);
    // Nothing was written, and records have no DDR to follow.
    EXPECT_EQ(ddf_begin_record(writer.stream, DdfRecordLeader{}), 0);
    // With nothing written and no record begun, the close has nothing to fail on, and the file
    // stays as empty as the open left it.
    EXPECT_EQ(writer.guard.close(), 1);
    EXPECT_EQ(test_support::read_file(path), "");
  }
}

TEST(DdfWrite, CallsOutOfTurnAreRefused) {
  test_support::TempDir dir;
  const std::string path = dir.file("turns.ddf");
  // Outlives the Writer, so that the old pointer can be handed in after the close has set the
  // Writer's own to null.
  std::FILE* stream = nullptr;
  {
    Writer writer(path);
    const auto fields = with_identifier({described("TEXT", "1600;&", "A", "(A)")});
    EXPECT_EQ(ddf_write_subfield(writer.stream, "0001", "1", 1), 0) << "no record begun";
    ASSERT_EQ(writer.ddr(fields), 1);
    EXPECT_EQ(writer.ddr(fields), 0) << "a second DDR";
    DdfRecordLeader odd;
    odd.leader_id = 'X';
    EXPECT_EQ(ddf_begin_record(writer.stream, odd), 0);
    odd.leader_id = 'D';
    // Four characters, where the reserved part of a leader has five.
    odd.reserved = "    ";
    EXPECT_EQ(ddf_begin_record(writer.stream, odd), 0);
    // Succeeds after two refused leaders, so a refused begin leaves no record in hand.
    ASSERT_EQ(ddf_begin_record(writer.stream, DdfRecordLeader{}), 1);
    EXPECT_EQ(ddf_end_field(writer.stream), 0) << "no field in hand";
    EXPECT_EQ(ddf_write_subfield(writer.stream, "0001", "1", 2), 0) << "a length beyond the value";
    // This call reports the dropped record, and the close below then succeeds. Without it the
    // close itself would fail, as CloseWritesTheRecordInHand shows.
    EXPECT_EQ(ddf_end_record(writer.stream), 0) << "the record a refusal dropped";
    stream = writer.stream;
    ASSERT_EQ(writer.guard.close(), 1);
    EXPECT_EQ(writer.stream, nullptr);
  }
  // After the close the stream is unknown, and a file read is not written.
  EXPECT_EQ(ddf_begin_record(stream, DdfRecordLeader{}), 0);
  std::FILE* null_stream = nullptr;
  EXPECT_EQ(ddf_write_subfield(null_stream, "0001", "1", 1), 0);
  Reader reading(path);
  // The DDR can be read although no record was ever finished: it does not depend on the records
  // after it.
  ASSERT_EQ(reading.read_ddr(), 1);
  EXPECT_EQ(ddf_write_ddr(reading.stream, DdfDdrLayout{}, {}), 0);
  EXPECT_EQ(ddf_begin_record(reading.stream, DdfRecordLeader{}), 0);
}

// The record in hand at the close is written; a refused one makes the
// close fail, and the file ends with the records before it.
TEST(DdfWrite, CloseWritesTheRecordInHand) {
  test_support::TempDir dir;
  const auto fields = with_identifier({described("TEXT", "1600;&", "A", "(A(2))")});
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "whole");
    const std::string path = dir.file("close.ddf");
    Writer writer(path);
    ASSERT_EQ(writer.ddr(fields), 1);
    ASSERT_EQ(writer.record({{"0001", "1", 0}}), 1);
    ASSERT_EQ(ddf_begin_record(writer.stream, DdfRecordLeader{}), 1);
    ASSERT_EQ(ddf_write_subfield(writer.stream, "0001", "2", 1), 1);
    // No ddf_end_field comes between the two values: a new tag begins a new field by itself. Three
    // characters do not fit A(2), so the refused run loses the whole record, its accepted
    // identifier included.
    ASSERT_EQ(ddf_write_subfield(writer.stream, "TEXT", refused ? "abc" : "ab", refused ? 3 : 2), refused ? 0 : 1);
    EXPECT_EQ(writer.guard.close(), refused ? 0 : 1);
    const ReadBack back = read_back(path);
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.records.size(), refused ? 1u : 2u);
  }
}

// Opened for writing, a file can be read back as it is written; the end
// probe looks for nothing there, and the writing goes on at its own end.
TEST(DdfWrite, ReadingCallsOnAFileBeingWritten) {
  test_support::TempDir dir;
  const std::string path = dir.file("both.ddf");
  Writer writer(path);
  std::string ddr;
  // Starts at a value that is not the file's end, so the check below shows that the failed call
  // has set it.
  std::int16_t status = -1;
  EXPECT_EQ(ddf_read_ddr(writer.stream, ddr, status), 0) << "an empty file";
  EXPECT_EQ(status, DDF_FILE_END);
  ASSERT_EQ(writer.ddr(with_identifier({described("TEXT", "1600;&", "A!B", "(2A)")})), 1);
  ASSERT_EQ(writer.record(record_of({{"TEXT", "a"}, {"TEXT", "b"}})), 1);
  ASSERT_EQ(ddf_read_ddr(writer.stream, ddr, status), 1);
  EXPECT_EQ(status, DDF_RECORD_END);
  // The file is read here through another handle, so the DDR's bytes must have left the stream's
  // buffer by now.
  EXPECT_EQ(ddr, test_support::read_file(path).substr(0, ddr.size()));
  std::string tag;
  std::string value;
  char leader_id = 0;
  std::int32_t length = 0;
  std::vector<std::string> values;
  while (ddf_read_subfield(writer.stream, tag, leader_id, value, length, status) == 1) {
    values.push_back(value);
    // Without this break the next call would find no more values and change the status to the
    // file's end, as it does in the second loop.
    if (status == DDF_RECORD_END) break;
  }
  EXPECT_EQ(values, (std::vector<std::string>{"1", "a", "b"}));
  // The last value of the file reads as the end of a record, not of the file.
  EXPECT_EQ(status, DDF_RECORD_END);
  // Writing follows reading with no repositioning by the caller, although C streams need one
  // between the two.
  ASSERT_EQ(writer.record(record_of({{"TEXT", "c"}, {"TEXT", "d"}})), 1);
  values.clear();
  while (ddf_read_subfield(writer.stream, tag, leader_id, value, length, status) == 1) values.push_back(value);
  // The reading has kept its own place: it goes on with the second record and does not start again
  // at the first.
  EXPECT_EQ(values, (std::vector<std::string>{"1", "c", "d"}));
  EXPECT_EQ(status, DDF_FILE_END);
  // Written after the reading has met the end of the file; the count of three below shows that it
  // overwrote nothing.
  ASSERT_EQ(writer.record(record_of({{"TEXT", "e"}, {"TEXT", "f"}})), 1);
  ASSERT_EQ(writer.guard.close(), 1);
  EXPECT_EQ(read_back(dir.file("both.ddf")).records.size(), 3u);
}

TEST(DdfWrite, OpenCreatesOrEmptiesTheFile) {
  test_support::TempDir dir;
  const std::string path = dir.file("old.ddf");
  test_support::write_file(path, "an older and longer file");
  {
    Writer writer(path);
    // The old content goes at the open, before anything is written. Otherwise the rest of a longer
    // file would stand behind the new DDR.
    EXPECT_EQ(test_support::read_file(path), "");
    ASSERT_EQ(writer.ddr(with_identifier({})), 1);
  }
  EXPECT_TRUE(read_back(path).complete);
  std::int32_t level = 2;
  std::string ice = " ";
  std::string charset = "   ";
  // Any pointer that is not null will do, and it is never followed: the null afterwards shows that
  // the failed open has set it.
  std::FILE* stream = reinterpret_cast<std::FILE*>(&level);
  EXPECT_EQ(ddf_open(dir.file("no/such/folder.ddf"), 'W', level, ice, charset, stream), 0);
  EXPECT_EQ(stream, nullptr);
}

// A full disk: the calls that reach it fail, the close fails, and the
// system failure says so.
TEST(DdfWrite, AFullDiskFailsTheWritingAndTheClose) {
  // On Linux this device opens normally and fails writes with a full-disk error, so the probe
  // finds out only whether it exists.
  std::FILE* probe = std::fopen("/dev/full", "w");
  if (probe == nullptr) GTEST_SKIP() << "no /dev/full";
  std::fclose(probe);
  Writer writer("/dev/full");
  // Succeeds because these few bytes are still in the buffer; the device has not been asked yet.
  ASSERT_EQ(writer.ddr(with_identifier({described("CVLS", "2600;&", "*E", "(B(16))")})), 1);
  Record cells{{"0001", "1", 0}};
  // 40000 cells of 2 bytes are 80000 bytes, enough to push the writing past the buffer while the
  // record is being written.
  for (int i = 0; i < 40000; ++i) cells.push_back({"CVLS", "\x01\x02", 1});
  EXPECT_EQ(writer.record(cells), 0);
  // Asked before the close, which sets the stream to null even when it fails.
  EXPECT_EQ(ddf_system_failure(writer.stream), DdfSystemFailure::write);
  EXPECT_EQ(writer.record({{"0001", "2", 0}}), 0) << "nothing more after a failed write";
  EXPECT_EQ(writer.guard.close(), 0);
  EXPECT_EQ(writer.stream, nullptr);

  // A small file fails only at the close, when its bytes leave the buffer.
  Writer small("/dev/full");
  ASSERT_EQ(small.ddr(with_identifier({})), 1);
  EXPECT_EQ(small.guard.close(), 0);
}

// A file that can grow no more: a call fails, the close fails, and the
// file ends with the last record that reached it whole.
TEST(DdfWrite, AFailedWriteLeavesTheFileCutToItsLastWholeRecord) {
  test_support::TempDir dir;
  const std::string path = dir.file("limited.ddf");
  // A record has 6000 bytes of cells, so at most 16 whole ones fit, while the 40 the loop may try
  // would need 240000. The limit is therefore sure to be met.
  constexpr rlim_t limit = 100000;
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit limited = old_limit;
  // Only the soft limit is lowered; the hard one stays, so that the old value can be set again
  // without privileges.
  limited.rlim_cur = limit;
  // By default the signal ends the process. Ignored, it lets the write fail with an error instead,
  // so this must come before the limit is set.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  Record cells{{"0001", "1", 0}};
  for (int i = 0; i < 3000; ++i) cells.push_back({"CVLS", "\x01\x02", 1});
  int written = 0;
  {
    Writer writer(path);
    ASSERT_EQ(writer.ddr(with_identifier({described("CVLS", "2600;&", "*E", "(B(16))")})), 1);
    while (written < 40 && writer.record(cells) == 1) ++written;
    EXPECT_LT(written, 40);
    EXPECT_EQ(writer.guard.close(), 0);
  }
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  const ReadBack back = read_back(path);
  EXPECT_TRUE(back.complete);
  EXPECT_GE(back.records.size(), 1u);
  // Fewer than written is allowed: a call may succeed while its record is still in the buffer, and
  // that record can be lost when the buffer is written out.
  EXPECT_LE(back.records.size(), static_cast<std::size_t>(written));
  EXPECT_LE(test_support::read_file(path).size(), limit);
}

// The descriptions and leaders a file read holds, in the writing calls'
// terms, write the file again as it was.
TEST(DdfWrite, DescriptionsAndLeadersReadForWriting) {
  test_support::TempDir dir;
  const std::string path = dir.file("shape.ddf");
  DdfDdrLayout layout;
  layout.version = '1';
  layout.length_size = 4;
  layout.position_size = 5;
  // LONE has no labels and formats where ELEM has empty ones; the reading must give back that
  // difference.
  const auto fields = with_identifier({described("TEXT", "1600;&", "A!B", "(2A)"),
                                       {"ELEM", "0000;&", "E", "", ""}, {"LONE", "1600;&", "L", std::nullopt, std::nullopt}});
  {
    Writer writer(path);
    ASSERT_EQ(writer.ddr(fields, layout), 1);
    DdfRecordLeader leader;
    leader.reserved = " 1   ";
    // Wider than needed: "1" and its terminator are 2 bytes, which one digit could tell. It shows
    // that a given size is kept.
    leader.length_size = 3;
    ASSERT_EQ(ddf_begin_record(writer.stream, leader), 1);
    ASSERT_EQ(ddf_write_subfield(writer.stream, "0001", "1", 1), 1);
    ASSERT_EQ(writer.guard.close(), 1);
  }
  Reader reader(path);
  std::FILE* stream = reader.stream;
  DdfDdrLayout read_layout;
  std::vector<DdfFieldDescription> read_fields;
  EXPECT_EQ(ddf_read_descriptions(stream, read_layout, read_fields), 0) << "before the DDR is read";
  ASSERT_EQ(reader.read_ddr(), 1);
  ASSERT_EQ(ddf_read_descriptions(stream, read_layout, read_fields), 1);
  EXPECT_EQ(read_layout.version, '1');
  EXPECT_EQ(read_layout.length_size, 4);
  EXPECT_EQ(read_layout.position_size, 5);
  // Not set in the layout above, so it comes from the tags, which have four characters.
  EXPECT_EQ(read_layout.tag_size, 4);
  ASSERT_EQ(read_fields.size(), fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(read_fields[i].tag, fields[i].tag);
    EXPECT_EQ(read_fields[i].controls, fields[i].controls);
    EXPECT_EQ(read_fields[i].name, fields[i].name);
    EXPECT_EQ(read_fields[i].labels, fields[i].labels) << fields[i].tag;
    EXPECT_EQ(read_fields[i].formats, fields[i].formats) << fields[i].tag;
  }
  DdfRecordLeader leader;
  std::int32_t field = -1;
  EXPECT_EQ(ddf_check_record(stream, leader, field), 0) << "before a value is handed out";
  std::string tag;
  std::string value;
  char leader_id = 0;
  std::int32_t length = 0;
  ASSERT_EQ(ddf_read_subfield(stream, tag, leader_id, value, length, reader.status), 1);
  ASSERT_EQ(ddf_check_record(stream, leader, field), 1);
  EXPECT_EQ(leader.leader_id, 'D');
  EXPECT_EQ(leader.reserved, " 1   ");
  EXPECT_EQ(leader.length_size, 3);
  // The leader gave no position size; the one field starts at 0, which takes one digit.
  EXPECT_EQ(leader.position_size, 1);
  EXPECT_EQ(field, 0);
}

}  // namespace
