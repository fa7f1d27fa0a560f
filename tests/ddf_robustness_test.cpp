// Damaged files: whatever the bytes, a walk ends (on a failure or at the end
// of the file) without running past any buffer. The sanitizer build runs
// these with every read checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ddf_walk.h"
#include "ddf_writer.h"
#include "test_support.h"

namespace {

using ddf_walk::describe;
using ddf_walk::ddr_with;
using ddf_walk::record_with;

// A small deterministic generator, the same on every platform.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed) {}
  std::uint32_t below(std::uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after very few steps, so the lowest eight are
    // dropped. A bound of 0 would divide by zero.
    return (state_ >> 8) % bound;
  }

 private:
  std::uint32_t state_;
};

// One file that uses every way of cutting a field.
std::string many_shapes() {
  const std::string FT(1, ddf_writer::field_terminator);
  const std::string UT(1, ddf_writer::unit_terminator);
  std::string ddr = ddr_with({describe("TEXT", "1600;&", "A!B!C", "(A,I(3),A(,))"),
                              describe("BITS", "1600;&", "P!Q!R", "(B(4),B(12),B)"),
                              describe("GRID", "2600;&", "*X!Y", "(2R(6))"),
                              describe("DIMS", "2600;&", "", "(I(2))"),
                              describe("PLAN", "2000;&", "", ""),
                              describe("LIST", "1600;&", "", ""),
                              describe("CELL", "2600;&", "*ELEVATION", "(B(16))")});
  // The data follows the formats above: in TEXT, A runs to the unit terminator (ab), I(3) takes
  // 123 and A(,) ends at the comma (xy). In BITS the literals are split because a hex escape would
  // swallow the digits after it.
  std::string record = record_with({{"TEXT", "ab" + UT + "123xy," + FT},
                                    {"BITS", std::string("\xa5\x92", 2) + "18" + "\x80" + FT},
                                    {"GRID", "123456654321" + FT},
                                    {"DIMS", "2" + UT + "2" + UT + "2" + UT + "11223344" + FT},
                                    {"PLAN", "2" + UT + "1" + UT + "3" + UT + "u" + UT + "v" + FT},
                                    {"LIST", "p" + UT + UT + "q" + FT},
                                    {"CELL", ddf_writer::int16_be(-32767) + ddf_writer::int16_be(300) + FT}});
  // The record appears twice so that a walk also crosses from one record to the next.
  return ddr + record + record;
}

std::string damaged(std::string bytes, Dice& dice) {
  // A brace list adds no zero byte of its own, so sizeof gives exactly the number of choices.
  static const char interesting[] = {'\0', '\x1e', '\x1f', '\xff', '0', '9', ' ', '(', ')', ',', 'B', 'R', '^', '\x1a'};
  int changes = 1 + static_cast<int>(dice.below(4));
  // An earlier change may have emptied the bytes, and below(0) must not be called.
  for (int i = 0; i < changes && !bytes.empty(); ++i) {
    std::size_t at = dice.below(static_cast<std::uint32_t>(bytes.size()));
    switch (dice.below(4)) {
      case 0: bytes[at] = interesting[dice.below(sizeof interesting)]; break;
      case 1: bytes[at] = static_cast<char>(dice.below(256)); break;
      // Removes 1 to 8 bytes; erase stops at the end by itself when fewer are left.
      case 2: bytes.erase(at, 1 + dice.below(8)); break;
      // Cuts the file off at this byte, leaving it empty when at is 0.
      default: bytes.resize(at); break;
    }
  }
  return bytes;
}

TEST(DamagedFiles, EveryWalkEnds) {
  test_support::TempDir dir;
  const std::string original = many_shapes();
  // The undamaged file reads to its end.
  ddf_walk::Walk clean = ddf_walk::walk_bytes(dir.path().string(), original);
  // Must stop the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(clean.values.empty());
  EXPECT_EQ(clean.values.back().status, 4);
  // One generator serves all the cases, so repeating case i means drawing the cases before it as
  // well.
  Dice dice(2026);
  for (int i = 0; i < 1500; ++i) {
    ddf_walk::Walk walk = ddf_walk::walk_bytes(dir.path().string(), damaged(original, dice));
    // Damage never lengthens the bytes, so a count this high would mean values handed out without
    // moving on through them.
    EXPECT_LT(walk.values.size(), 100000u) << "case " << i;
    // Damage may make the open fail, which is allowed; only a file that was opened has to close
    // properly.
    if (walk.open == 1) {
      EXPECT_EQ(walk.close, 1) << "case " << i;
    }
  }
}

}  // namespace
