// Format controls as the data layer walks them: the trees that format texts
// give, seen through the type, width and delimiter reported for each value,
// and the iteration over those trees (repeats, restarts and reversion).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ddf_walk.h"
#include "support/ddf_writer.h"
#include "support/test_support.h"

namespace {

using ddf_walk::describe;
using ddf_walk::ddr_with;
using ddf_walk::record_with;

const std::string UT(1, ddf_writer::unit_terminator);
const std::string FT(1, ddf_writer::field_terminator);

// "FORMAT=value" for every value of the fields tagged DATA.
std::vector<std::string> formats_and_values(const ddf_walk::Walk& walk) {
  std::vector<std::string> out;
  for (const auto& v : walk.values)
    if (v.tag == "DATA") out.push_back(v.format + "=" + v.value);
  return out;
}

// A file whose field DATA (a vector field without labels) has the given
// format controls and data, followed in the same record by a field NEXT
// holding "z": NEXT shows that DATA ended exactly where its data ends.
ddf_walk::Walk walk_formatted(const std::string& formats, const std::string& data) {
  test_support::TempDir dir;
  std::string bytes = ddr_with({describe("DATA", "1600;&", "", formats), describe("NEXT", "1600;&", "", "(A)")}) +
                      record_with({{"DATA", data}, {"NEXT", "z" + FT}});
  return ddf_walk::walk_bytes(dir.path().string(), bytes);
}

struct Sequence {
  const char* formats;
  std::string data;
  std::vector<std::string> expected;  // "FORMAT=value" in delivery order
};

// Each case's data is laid out for the sequence of formats the tree must give;
// a wrong tree or walk shows as other formats, other cuts or a failed record.
const std::vector<Sequence>& sequences() {
  static const std::vector<Sequence> cases = {
      // The whole list repeats when it holds no parenthesised group.
      {"(A,I(5),3R(8))",
       "a" + UT + "11111" + "R1------" + "R2------" + "R3------" + "b" + UT + "22222" + "R4------" + FT,
       {"A=a", "I(5)=11111", "R(8)=R1------", "R(8)=R2------", "R(8)=R3------", "A=b", "I(5)=22222",
        "R(8)=R4------"}},
      // Reversion to the last parenthesised group 3(I,R), never back to A.
      {"(A,3(I,R))",
       ddf_writer::units({"a", "i1", "r1", "i2", "r2", "i3", "r3", "i4", "r4", "i5", "r5", "i6", "r6", "i7"}),
       {"A=a", "I=i1", "R=r1", "I=i2", "R=r2", "I=i3", "R=r3", "I=i4", "R=r4", "I=i5", "R=r5", "I=i6", "R=r6",
        "I=i7"}},
      // After the group's three passes the walk goes on to S, also once the
      // group has become the restart point.
      {"(A,3(I,R),S)",
       ddf_writer::units(
           {"a", "i1", "r1", "i2", "r2", "i3", "r3", "s1", "i4", "r4", "i5", "r5", "i6", "r6", "s2", "i7"}),
       {"A=a", "I=i1", "R=r1", "I=i2", "R=r2", "I=i3", "R=r3", "S=s1", "I=i4", "R=r4", "I=i5", "R=r5", "I=i6",
        "R=r6", "S=s2", "I=i7"}},
      // A repeated single item is no parenthesised group: the list repeats.
      {"(2R(6))", "aaaaaabbbbbbccccccddddddeeeeee" + FT,
       {"R(6)=aaaaaa", "R(6)=bbbbbb", "R(6)=cccccc", "R(6)=dddddd", "R(6)=eeeeee"}},
      {"(A,3(I(6),R(8)))",
       "a" + UT + "000001" + "R1------" + "000002" + "R2------" + "000003" + "R3------" + "000004" + FT,
       {"A=a", "I(6)=000001", "R(8)=R1------", "I(6)=000002", "R(8)=R2------", "I(6)=000003", "R(8)=R3------",
        "I(6)=000004"}},
      {"(I(5),2A)", "12345" + std::string("x") + UT + "y" + UT + "67890" + "p" + UT + "q" + FT,
       {"I(5)=12345", "A=x", "A=y", "I(5)=67890", "A=p", "A=q"}},
      // A parenthesis right after a comma is ignored: (A,(I,R)) is (A,I,R),
      // and the whole list repeats. (A,1(I,R)) walks like the plain list once
      // and then reverts to its group.
      {"(A,I,R)", ddf_writer::units({"a", "i", "r", "b", "j", "s"}), {"A=a", "I=i", "R=r", "A=b", "I=j", "R=s"}},
      {"(A,(I,R))", ddf_writer::units({"a", "i", "r", "b", "j", "s"}), {"A=a", "I=i", "R=r", "A=b", "I=j", "R=s"}},
      {"(A,1(I,R))", ddf_writer::units({"a", "i", "r", "j", "s", "k"}), {"A=a", "I=i", "R=r", "I=j", "R=s", "I=k"}},
      // A doubled comma adds no node: (A,,B) is (A,B). B without a width is
      // a binary value that carries its length (digit 1, bit count 8, a byte).
      {"(A,B)", "a" + UT + "18A" + "b" + UT + "18B" + FT, {"A=a", "B=313841", "A=b", "B=313842"}},
      {"(A,,B)", "a" + UT + "18A" + "b" + UT + "18B" + FT, {"A=a", "B=313841", "A=b", "B=313842"}},
      // Widths and delimiters.
      {"(A(10))", "0123456789abcdefghij" + FT, {"A(10)=0123456789", "A(10)=abcdefghij"}},
      {"(A(;))", "a;b;c" + FT, {"A(;)=a", "A(;)=b", "A(;)=c"}},
      {"(B(32))", std::string("\x00\x01\x02\x03\xff\xfe\xfd\xfc", 8) + FT, {"B(32)=00010203", "B(32)=fffefdfc"}},
      // Width 1 and the comma as delimiter: reported by its delimiter, cut by its width.
      {"(A(1,))", "xy" + FT, {"A(,)=x", "A(,)=y"}},
      // A surplus closing parenthesis leaves the tree as it was.
      {"(A,I))", ddf_writer::units({"a", "i", "b", "j"}), {"A=a", "I=i", "A=b", "I=j"}},
      // Leading blanks are skipped; any letter is a type.
      {"  (A(2))", "abcd" + FT, {"A(2)=ab", "A(2)=cd"}},
      {"(a(2))", "abcd" + FT, {"a(2)=ab", "a(2)=cd"}},
  };
  return cases;
}

TEST(FormatSequences, TreesAndIterationGiveTheFormatOfEveryValue) {
  for (const Sequence& c : sequences()) {
    SCOPED_TRACE(c.formats);
    ddf_walk::Walk walk = walk_formatted(c.formats, c.data);
    ASSERT_EQ(walk.ddr, 1);
    EXPECT_EQ(formats_and_values(walk), c.expected);
    EXPECT_EQ(ddf_walk::field_values(walk, "NEXT"), std::vector<std::string>{"|A|z"});
    ASSERT_FALSE(walk.values.empty());
    EXPECT_EQ(walk.values.back().status, 4);
  }
}

TEST(FormatSequences, EveryFieldStartsAtTheFirstItemAgain) {
  // The first DATA ends inside the group 3(I,R); the next one starts again
  // with A and reverts as usual, and so do the field of another description
  // and DATA in the next record.
  test_support::TempDir dir;
  std::string bytes =
      ddr_with({describe("DATA", "1600;&", "", "(A,3(I,R))"), describe("OTHR", "1600;&", "", "(2R(1))")}) +
      record_with({{"DATA", ddf_writer::units({"a", "i1"})},
                   {"DATA", ddf_writer::units({"b", "i1", "r1", "i2", "r2", "i3", "r3", "i4", "r4"})},
                   {"OTHR", "xyz" + FT}}) +
      record_with({{"DATA", ddf_writer::units({"c", "i1"})}});
  ddf_walk::Walk walk = ddf_walk::walk_bytes(dir.path().string(), bytes);
  ASSERT_EQ(walk.ddr, 1);
  EXPECT_EQ(formats_and_values(walk),
            (std::vector<std::string>{"A=a", "I=i1", "A=b", "I=i1", "R=r1", "I=i2", "R=r2", "I=i3", "R=r3", "I=i4",
                                      "R=r4", "A=c", "I=i1"}));
  EXPECT_EQ(ddf_walk::field_values(walk, "OTHR"), (std::vector<std::string>{"|R(1)|x", "|R(1)|y", "|R(1)|z"}));
  EXPECT_EQ(walk.end_status, -1);
}

TEST(FormatControls, BlankOrEmptyFormatsLeaveTheFieldUnformatted) {
  for (const char* formats : {"", "   "}) {
    SCOPED_TRACE(std::string("'") + formats + "'");
    ddf_walk::Walk walk = walk_formatted(formats, "a" + UT + UT + "b" + FT);
    ASSERT_EQ(walk.ddr, 1);
    // Without formats the empty unit vanishes and no format is reported.
    EXPECT_EQ(ddf_walk::field_values(walk, "DATA"), (std::vector<std::string>{"||a", "||b"}));
  }
}

TEST(FormatControls, DdrAcceptsOrRefusesTheText) {
  struct Case {
    const char* formats;
    int ddr;
  };
  const Case cases[] = {
      {"(A) ", 0},  // a blank after the closing parenthesis
      {"A", 0},
      {"(A", 0},
      {"A)", 0},
      {"  (A)", 1},
      {"(A)", 1},
      // Repeats and widths must stay within 2^31-1; no wrap-around.
      {"(2147483647A)", 1},
      {"(2147483648A)", 0},
      {"(4294967297A)", 0},
      {"(A,2147483648I)", 0},
      {"(2147483648(A))", 0},
      {"(A(2147483647))", 1},
      {"(A(2147483648))", 0},
      {"(A(4294967304))", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formats);
    test_support::TempDir dir;
    std::string bytes = ddr_with({describe("DATA", "1600;&", "", c.formats)}) + record_with({});
    ddf_walk::Walk walk = ddf_walk::walk_bytes(dir.path().string(), bytes);
    EXPECT_EQ(walk.open, 1);
    EXPECT_EQ(walk.ddr, c.ddr);
    EXPECT_EQ(walk.ddr_status, c.ddr == 1 ? 3 : 0);
  }
}

TEST(FormatControls, LargestRepeatIsWalkedLikeAnyOther) {
  ddf_walk::Walk walk = walk_formatted("(2147483647A)", ddf_writer::units({"a", "b", "c"}));
  ASSERT_EQ(walk.ddr, 1);
  EXPECT_EQ(formats_and_values(walk), (std::vector<std::string>{"A=a", "A=b", "A=c"}));
}

}  // namespace
