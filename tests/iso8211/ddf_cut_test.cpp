// Cutting field data into subfield values: fixed-width, delimited,
// bit-packed and self-length binary cuts, array descriptors carried in the
// data, the ways a field is split by what its description has, and the cuts
// that would leave the field area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ddf_walk.h"
#include "support/ddf_writer.h"
#include "support/test_support.h"

namespace {

using ddf_walk::ddr_with;
using ddf_walk::record_with;
using ddf_writer::Field;

const std::string UT(1, ddf_writer::unit_terminator);
const std::string FT(1, ddf_writer::field_terminator);

constexpr const char* kVector = "1600;&";
constexpr const char* kArray = "2600;&";

std::string bytes(const char* text, std::size_t size) { return std::string(text, size); }

// "label|format|value|length" for every value of the fields with this tag.
std::vector<std::string> cut_values(const ddf_walk::Walk& walk, const std::string& tag) {
  std::vector<std::string> out;
  for (const auto& v : walk.values)
    if (v.tag == tag) out.push_back(v.label + "|" + v.format + "|" + v.value + "|" + std::to_string(v.length));
  return out;
}

// The description text of DATA.
std::string description(const std::string& controls, const std::string& labels, const std::string& formats) {
  return ddf_writer::description(controls, "NAME", labels, formats);
}

// A file whose DDR describes DATA as given and NEXT as a vector field (A);
// its first record holds the fields given, its second record NEXT "end".
ddf_walk::Walk walk_file(const std::string& data_description, const std::vector<Field>& first_record) {
  test_support::TempDir dir;
  std::string file = ddr_with({{"DATA", data_description}, ddf_walk::describe("NEXT", kVector, "", "(A)")}) +
                     record_with(first_record) + record_with({{"NEXT", "end" + FT}});
  return ddf_walk::walk_bytes(dir.path().string(), file);
}

struct Cut {
  const char* name;
  std::string description;
  std::string data;
  std::vector<std::string> expected;  // "label|format|value|length"
};

// Each record holds DATA and then NEXT with "z": that NEXT still gives "z"
// shows that DATA ended exactly after its data, terminator consumed.
void expect_cuts(const std::vector<Cut>& cases) {
  for (const Cut& c : cases) {
    SCOPED_TRACE(c.name);
    ddf_walk::Walk walk = walk_file(c.description, {{"DATA", c.data}, {"NEXT", "z" + FT}});
    ASSERT_EQ(walk.ddr, 1);
    EXPECT_EQ(cut_values(walk, "DATA"), c.expected);
    EXPECT_EQ(cut_values(walk, "NEXT"), (std::vector<std::string>{"|A|z|1", "|A|end|3"}));
    EXPECT_EQ(walk.end_status, -1);
  }
}

TEST(TextCuts, FixedWidthAndDelimited) {
  expect_cuts({
      {"fixed width keeps blanks", description(kVector, "", "(A(6),A(2))"), "  ab  cd" + FT,
       {"|A(6)|  ab  |6", "|A(2)|cd|2"}},
      {"a terminator right after a fixed-width value ends the field", description(kVector, "", "(A,I(3))"),
       "AB" + UT + "123" + FT, {"|A|AB|2", "|I(3)|123|3"}},
      {"a fixed-width value cut one short by the terminator ends the field",
       description(kVector, "", "(A(4),A(4))"), "123" + FT, {"|A(4)|123|3"}},
      {"the same inside a row of labelled values", description(kVector, "A!B!C", "(A(4))"), "123" + FT,
       {"A|A(4)|123|3"}},
      {"delimiter", description(kVector, "", "(A(,))"), "12,34" + FT, {"|A(,)|12|2", "|A(,)|34|2"}},
      {"delimited value ended by the terminator", description(kVector, "", "(A(,))"), "12" + FT,
       {"|A(,)|12|2"}},
      {"empty delimited values are kept", description(kVector, "", "(A)"), "AB" + UT + UT + "C" + FT,
       {"|A|AB|2", "|A||0", "|A|C|1"}},
      {"a kept terminator ends a row of labelled values early", description(kVector, "A!B!C", "(A)"),
       "x" + UT + "y" + FT, {"A|A|x|1", "B|A|y|1"}},
  });
}

TEST(TextCuts, FixedWidthIsTestedForTheTerminatorOnlyAtTheEndOfALabelledRow) {
  // Rows of one (vector field): the terminator after the first R(6) ends the
  // field. Rows of two (array field, labels *X!Y count the second group):
  // nothing is tested inside the row, so the second R(6) runs into the
  // terminator and the record fails.
  ddf_walk::Walk vector = walk_file(description(kVector, "*X!Y", "(2R(6))"), {{"DATA", "aaaaaa" + FT}});
  EXPECT_EQ(cut_values(vector, "DATA"), std::vector<std::string>{"!X|R(6)|aaaaaa|6"});
  ASSERT_FALSE(vector.values.empty());
  EXPECT_EQ(vector.values.back().status, 4);

  ddf_walk::Walk array = walk_file(description(kArray, "*X!Y", "(2R(6))"), {{"DATA", "aaaaaa" + FT}});
  EXPECT_TRUE(array.values.empty());
  EXPECT_EQ(array.end_status, 0);
}

TEST(BinaryCuts, BitPackedValues) {
  // Labels keep the one-byte-left test to the end of the row, so the
  // examples stand in a field of their own data and terminator.
  expect_cuts({
      {"B(4),B(4)", description(kVector, "A!B", "(B(4),B(4))"), "\xA5" + FT, {"A|B(4)|a0|1", "B|B(4)|50|1"}},
      {"B(12),B(4)", description(kVector, "A!B", "(B(12),B(4))"), "\x12\x34" + FT,
       {"A|B(12)|1230|2", "B|B(4)|40|1"}},
      {"B(4),B(12)", description(kVector, "A!B", "(B(4),B(12))"), "\xA5\x92" + FT,
       {"A|B(4)|a0|1", "B|B(12)|5920|2"}},
      {"B(8) after B(4),B(4) starts on a fresh byte", description(kVector, "A!B!C", "(B(4),B(4),B(8))"),
       "\xA5\x3C" + FT, {"A|B(4)|a0|1", "B|B(4)|50|1", "C|B(8)|3c|1"}},
      {"B(8) after B(4),B(12) starts on a fresh byte", description(kVector, "A!B!C", "(B(4),B(12),B(8))"),
       "\xA5\x92\x3C" + FT, {"A|B(4)|a0|1", "B|B(12)|5920|2", "C|B(8)|3c|1"}},
      {"B(1),B(7)", description(kVector, "A!B", "(B(1),B(7))"), "\xC1" + FT, {"A|B(1)|80|1", "B|B(7)|82|1"}},
      {"a text value between drops the pending bits", description(kVector, "A!B!C", "(B(4),A,B(4))"),
       "\xA5x" + UT + "\xC3" + FT, {"A|B(4)|a0|1", "B|A|x|1", "C|B(4)|c0|1"}},
  });
}

TEST(BinaryCuts, WholeBytes) {
  expect_cuts({
      {"B(16),B(16) without labels", description(kVector, "", "(B(16),B(16))"), bytes("\x00\x01\xFF\xFE", 4) + FT,
       {"|B(16)|0001|2", "|B(16)|fffe|2"}},
      {"B(16) values of an array field labelled *ELEVATION", description(kArray, "*ELEVATION", "(B(16))"),
       bytes("\x00\x05\xFF\xFE\x12\x34", 6) + FT,
       {"!ELEVATION|B(16)|0005|2", "!ELEVATION|B(16)|fffe|2", "!ELEVATION|B(16)|1234|2"}},
      {"B(32)", description(kVector, "", "(B(32))"), bytes("\x00\x00\x01\x02", 4) + FT, {"|B(32)|00000102|4"}},
      // Without labels, exactly one byte left ends the field, whatever it is.
      {"the one byte left is consumed", description(kVector, "", "(B(8))"), "\x01\x02\x03",
       {"|B(8)|01|1", "|B(8)|02|1"}},
  });
}

TEST(BinaryCuts, ValuesThatCarryTheirLength) {
  expect_cuts({
      // Digit 3, bit count 012, two data bytes whose unused low bits are cleared.
      {"prefix 3, 12 bits", description(kVector, "", "(B)"), "3012\xAB\xCD" + FT, {"|B|33303132abc0|6"}},
      {"prefix 1 with bit count 0 has no data bytes", description(kVector, "", "(B,A)"), "10xyz" + FT,
       {"|B|3130|2", "|A|xyz|3"}},
      {"prefix 0 has no bit count and no data", description(kVector, "", "(B,A)"), "0xy" + FT,
       {"|B|30|1", "|A|xy|2"}},
      {"no bits stay pending after it", description(kVector, "", "(B,B(4))"), "14\xF5\xC3" + FT,
       {"|B|3134f0|3", "|B(4)|c0|1"}},
      {"pending bits are dropped before it", description(kVector, "", "(B(4),B,B(4))"), "\xA5" "18\x77\xC3" + FT,
       {"|B(4)|a0|1", "|B|313877|3", "|B(4)|c0|1"}},
  });
}

TEST(BinaryCuts, PendingBitsDoNotCrossFields) {
  // The first DATA leaves four bits pending; the second starts on its own byte.
  test_support::TempDir dir;
  std::string file = ddr_with({{"DATA", description(kVector, "", "(B(4))")}}) +
                     record_with({{"DATA", "\xA5" + FT}, {"DATA", "\xC3" + FT}});
  ddf_walk::Walk walk = ddf_walk::walk_bytes(dir.path().string(), file);
  EXPECT_EQ(cut_values(walk, "DATA"), (std::vector<std::string>{"|B(4)|a0|1", "|B(4)|c0|1"}));
}

TEST(ArrayDescriptors, CarriedInTheData) {
  expect_cuts({
      {"formatted", description(kArray, "", "(I(2))"), "2" + UT + "3" + UT + "4" + UT + "010203040506" + FT,
       {"NUMBER OF DIMENSIONS|I|2|0", "DIMENSION LENGTH|I|3|0", "DIMENSION LENGTH|I|4|0", "|I(2)|01|2",
        "|I(2)|02|2", "|I(2)|03|2", "|I(2)|04|2", "|I(2)|05|2", "|I(2)|06|2"}},
      {"unformatted", description(kArray, "", ""), "2" + UT + "3" + UT + "4" + UT + "a" + UT + "b" + FT,
       {"NUMBER OF DIMENSIONS|I|2|0", "DIMENSION LENGTH|I|3|0", "DIMENSION LENGTH|I|4|0", "||a|1", "||b|1"}},
      {"numbers of five characters", description(kArray, "", ""), "2" + UT + "1" + UT + "12345" + UT + "a" + FT,
       {"NUMBER OF DIMENSIONS|I|2|0", "DIMENSION LENGTH|I|1|0", "DIMENSION LENGTH|I|12345|0", "||a|1"}},
      // The end test for binary values counts the field from after the numbers.
      {"binary values after the numbers", description(kArray, "", "(B(8))"),
       "2" + UT + "1" + UT + "1" + UT + "\x01\x02" + FT,
       {"NUMBER OF DIMENSIONS|I|2|0", "DIMENSION LENGTH|I|1|0", "DIMENSION LENGTH|I|1|0", "|B(8)|01|1",
        "|B(8)|02|1"}},
      {"an extent of 0 without formats", description(kArray, "", ""), "2" + UT + "0" + UT + "1" + UT + "ab" + FT,
       {"NUMBER OF DIMENSIONS|I|2|0", "DIMENSION LENGTH|I|0|0", "DIMENSION LENGTH|I|1|0", "||ab|2"}},
      // A numeric descriptor in the DDR: the data hold values only.
      {"descriptor in the DDR", description(kArray, "2,3,4", "(I(2))"), "010203" + FT,
       {"|I(2)|01|2", "|I(2)|02|2", "|I(2)|03|2"}},
  });
}

TEST(ArrayDescriptors, StatusesOfTheNumbers) {
  // The number of dimensions opens the field (6 after 0001), the lengths are
  // inside it (1), and so is the first value, which follows them.
  ddf_walk::Walk walk = walk_file(description(kArray, "", "(A)"),
                                  {{"DATA", "2" + UT + "3" + UT + "4" + UT + "a" + UT + "b" + FT}});
  EXPECT_EQ(ddf_walk::statuses(walk), (std::vector<int>{2, 6, 1, 1, 1, 3, 2, 4}));
}

TEST(Ways, EachKindOfDescriptionSplitsTheSameData) {
  const std::string data = "AB" + UT + UT + "C" + FT;
  const std::string dims = "2" + UT + "1" + UT + "1" + UT;
  const std::string number = "NUMBER OF DIMENSIONS|I|2|0";
  const std::string length = "DIMENSION LENGTH|I|1|0";
  expect_cuts({
      // Without labels and formats the units are split and empty ones vanish.
      {"elementary, unformatted", description("0100;&", "", ""), data, {"||AB|2", "||C|1"}},
      {"vector, unformatted", description(kVector, "", ""), data, {"||AB|2", "||C|1"}},
      {"array, unformatted, descriptor in the DDR", description(kArray, "2,3,4", ""), data, {"||AB|2", "||C|1"}},
      {"array, unformatted, descriptor in the data", description(kArray, "", ""), dims + data,
       {number, length, length, "||AB|2", "||C|1"}},
      // With formats the empty unit is a value.
      {"elementary, formatted", "0100;&NAME" + UT + "(A)" + FT, data, {"|A|AB|2", "|A||0", "|A|C|1"}},
      {"vector, formatted", description(kVector, "", "(A)"), data, {"|A|AB|2", "|A||0", "|A|C|1"}},
      {"array, formatted, descriptor in the DDR", description(kArray, "2,3,4", "(A)"), data,
       {"|A|AB|2", "|A||0", "|A|C|1"}},
      {"array, formatted, descriptor in the data", description(kArray, "", "(A)"), dims + data,
       {number, length, length, "|A|AB|2", "|A||0", "|A|C|1"}},
      // Labels without formats split like the unformatted vector field.
      {"vector, labels", description(kVector, "X!Y", ""), data, {"X||AB|2", "Y||C|1"}},
      {"vector, single label", description(kVector, "X", ""), data, {"X||AB|2", "X||C|1"}},
      {"array, labels", description(kArray, "X!Y", ""), data, {"X||AB|2", "Y||C|1"}},
      {"vector, labels and formats", description(kVector, "X!Y", "(A)"), data,
       {"X|A|AB|2", "Y|A||0", "X|A|C|1"}},
      {"*X!Y (2R(6)) on an array field", description(kArray, "*X!Y", "(2R(6))"), "aaaaaabbbbbb" + FT,
       {"!X|R(6)|aaaaaa|6", "!Y|R(6)|bbbbbb|6"}},
      {"*X!Y (2R(6)) on a vector field", description(kVector, "*X!Y", "(2R(6))"), "aaaaaabbbbbb" + FT,
       {"!X|R(6)|aaaaaa|6", "!Y|R(6)|bbbbbb|6"}},
  });
}

TEST(Ways, LevelOneFieldIsOneValue) {
  // At level 1 a field is its bytes with the last one (normally the
  // terminator) dropped, unit terminators and all.
  test_support::TempDir dir;
  ddf_writer::DdrOptions options;
  options.level = '1';
  options.field_control_length = "  ";
  std::string file = ddf_writer::ddr({{"0001", "RECORD ID" + FT}, {"DATA", "ATTRIBUTES" + FT}}, options) +
                     ddf_writer::data_record({{"0001", "1" + FT}, {"DATA", "ab" + UT + "cd" + FT}}) +
                     ddf_writer::data_record({{"0001", "2" + FT}, {"DATA", "xyz"}});
  ddf_walk::Walk walk = ddf_walk::walk_bytes(dir.path().string(), file);
  ASSERT_EQ(walk.ddr, 1);
  EXPECT_EQ(cut_values(walk, "0001"), (std::vector<std::string>{"||1|1", "||2|1"}));
  EXPECT_EQ(cut_values(walk, "DATA"), (std::vector<std::string>{"||ab\\x1fcd|5", "||xy|2"}));
  EXPECT_EQ(ddf_walk::statuses(walk), (std::vector<int>{2, 3, 2, 4}));
}

// A record whose DATA is its last field and cannot be cut, followed by a
// good record: the read fails with status 0, before any value of it.
void expect_failed_cut(const ddf_walk::Walk& walk) {
  EXPECT_EQ(walk.ddr, 1);
  EXPECT_TRUE(walk.values.empty());
  EXPECT_EQ(walk.end_status, 0);
}

TEST(FailedCuts, FailTheRecordWithStatus0) {
  struct Case {
    const char* name;
    std::string description;
    std::string data;
  };
  const Case cases[] = {
      {"fixed width runs into the terminator", description(kVector, "", "(A(4))"), "12" + FT},
      {"fixed width runs out of field area", description(kVector, "", "(A(4))"), "ab"},
      {"neither delimiter nor terminator", description(kVector, "", "(A(,))"), "ab"},
      {"labels without formats and no terminator", description(kVector, "X!Y", ""), "ab"},
      {"B(32) past the field area", description(kVector, "", "(B(32))"), "\x01\x02\x03"},
      {"bit-packed past the field area", description(kVector, "A!B", "(B(4),B(20))"), "\xA5\x12"},
      {"bit count past the field area", description(kVector, "", "(B)"), "512"},
      {"data bytes past the field area", description(kVector, "", "(B)"), "19\xAA"},
      {"length prefix not a digit", description(kVector, "", "(B)"), "x8A" + FT},
      {"bit count not digits", description(kVector, "", "(B)"), "1:\xAA\xBB" + FT},
      {"one dimension in the data", description(kArray, "", ""), "1" + UT + "5" + UT + "a" + FT},
      {"dimension length of six characters", description(kArray, "", ""),
       "2" + UT + "1" + UT + "123456" + UT + "a" + FT},
      {"number of dimensions of six characters", description(kArray, "", ""),
       "000002" + UT + "1" + UT + "1" + UT + "a" + FT},
      {"array field with one label and no second group", description(kArray, "X", ""), "a" + FT},
      {"formatted rows of 0 values, descriptor in the DDR", description(kArray, "2,0,4", "(A)"), "ab" + FT},
      {"formatted rows of 0 values, descriptor in the data", description(kArray, "", "(A)"),
       "2" + UT + "0" + UT + "1" + UT + "ab" + FT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_failed_cut(walk_file(c.description, {{"DATA", c.data}}));
  }
}

TEST(FailedCuts, WholeFieldCopyBeyondTheFieldArea) {
  // The directory gives DATA a length of 9 where the area holds 3 bytes.
  ddf_writer::RecordOptions fixed;
  fixed.layout = {3, 3, 4};  // entries of 10 bytes: tag, length, position
  auto stretched = [&](std::string record) {
    ddf_writer::patch(record, 24 + 10 + 4, "009");
    return record;
  };
  ddf_writer::DdrOptions level1;
  level1.level = '1';
  level1.field_control_length = "  ";
  const std::string level1_ddr = ddf_writer::ddr({{"0001", "RECORD ID" + FT}, {"DATA", "ATTRIBUTES" + FT}}, level1);
  test_support::TempDir dir;
  {
    SCOPED_TRACE("vector field without formats");
    std::string file = ddr_with({{"DATA", description(kVector, "", "")}}) +
                       stretched(record_with({{"DATA", "ab" + FT}}, fixed)) + record_with({});
    expect_failed_cut(ddf_walk::walk_bytes(dir.path().string(), file));
  }
  {
    SCOPED_TRACE("level-1 field");
    std::string file = level1_ddr +
                       stretched(ddf_writer::data_record({{"0001", "1" + FT}, {"DATA", "ab" + FT}}, fixed)) +
                       ddf_writer::data_record({{"0001", "2" + FT}});
    expect_failed_cut(ddf_walk::walk_bytes(dir.path().string(), file));
  }
  {
    SCOPED_TRACE("level-1 field of length 0");
    std::string file = level1_ddr + ddf_writer::data_record({{"0001", "1" + FT}, {"DATA", ""}, {"DATA", "x" + FT}}) +
                       ddf_writer::data_record({{"0001", "2" + FT}});
    expect_failed_cut(ddf_walk::walk_bytes(dir.path().string(), file));
  }
}

TEST(LongFields, OnlyUnformattedArrayFieldsAreLimitedTo64000Bytes) {
  const std::string array = description(kArray, "2,1,1", "");
  {
    SCOPED_TRACE("unformatted array field of 64000 bytes");
    ddf_walk::Walk walk = walk_file(array, {{"DATA", std::string(63999, 'x') + FT}, {"NEXT", "z" + FT}});
    EXPECT_EQ(cut_values(walk, "DATA"), std::vector<std::string>{"||" + std::string(63999, 'x') + "|63999"});
    EXPECT_EQ(walk.end_status, -1);
  }
  {
    SCOPED_TRACE("unformatted array field of 64001 bytes");
    expect_failed_cut(walk_file(array, {{"DATA", std::string(64000, 'x') + FT}}));
  }
  {
    SCOPED_TRACE("labelled field of 70001 bytes");
    ddf_walk::Walk walk = walk_file(description(kArray, "X!Y", ""),
                                    {{"DATA", std::string(70000, 'x') + FT}, {"NEXT", "z" + FT}});
    EXPECT_EQ(cut_values(walk, "DATA"), std::vector<std::string>{"X||" + std::string(70000, 'x') + "|70000"});
    EXPECT_EQ(walk.end_status, -1);
  }
  {
    SCOPED_TRACE("fixed-width value of 70000 characters");
    ddf_walk::Walk walk = walk_file(description(kVector, "", "(A(70000))"),
                                    {{"DATA", std::string(70000, 'y') + FT}, {"NEXT", "z" + FT}});
    EXPECT_EQ(cut_values(walk, "DATA"), std::vector<std::string>{"|A(70000)|" + std::string(70000, 'y') + "|70000"});
    EXPECT_EQ(walk.end_status, -1);
  }
}

}  // namespace
