// Damaged files: whatever the bytes, a walk ends (on a failure or at the end
// of the file) without running past any buffer. The sanitizer build runs
// these with every read checked.
#include <gtest/gtest.h>

#include <cstdint>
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

// A small deterministic generator, the same on every platform.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed) {}
  std::uint32_t below(std::uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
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
  std::string record = record_with({{"TEXT", "ab" + UT + "123xy," + FT},
                                    {"BITS", std::string("\xa5\x92", 2) + "18" + "\x80" + FT},
                                    {"GRID", "123456654321" + FT},
                                    {"DIMS", "2" + UT + "2" + UT + "2" + UT + "11223344" + FT},
                                    {"PLAN", "2" + UT + "1" + UT + "3" + UT + "u" + UT + "v" + FT},
                                    {"LIST", "p" + UT + UT + "q" + FT},
                                    {"CELL", ddf_writer::int16_be(-32767) + ddf_writer::int16_be(300) + FT}});
  return ddr + record + record;
}

std::string damaged(std::string bytes, Dice& dice) {
  static const char interesting[] = {'\0', '\x1e', '\x1f', '\xff', '0', '9', ' ', '(', ')', ',', 'B', 'R', '^', '\x1a'};
  int changes = 1 + static_cast<int>(dice.below(4));
  for (int i = 0; i < changes && !bytes.empty(); ++i) {
    std::size_t at = dice.below(static_cast<std::uint32_t>(bytes.size()));
    switch (dice.below(4)) {
      case 0: bytes[at] = interesting[dice.below(sizeof interesting)]; break;
      case 1: bytes[at] = static_cast<char>(dice.below(256)); break;
      case 2: bytes.erase(at, 1 + dice.below(8)); break;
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
  ASSERT_FALSE(clean.values.empty());
  EXPECT_EQ(clean.values.back().status, 4);
  Dice dice(2026);
  for (int i = 0; i < 1500; ++i) {
    ddf_walk::Walk walk = ddf_walk::walk_bytes(dir.path().string(), damaged(original, dice));
    EXPECT_LT(walk.values.size(), 100000u) << "case " << i;
    if (walk.open == 1) {
      EXPECT_EQ(walk.close, 1) << "case " << i;
    }
  }
}

// A record whose field area is announced larger than 64 MiB fails the read
// before anything of that size is read or allocated, with the reason kept;
// one of 64 MiB exactly is read (and, here, found cut short).
TEST(DamagedFiles, ARecordOfAFieldAreaBeyond64MiBIsRefused) {
  test_support::TempDir dir;
  const std::string FT(1, ddf_writer::field_terminator);
  const std::string ddr = ddr_with({describe("CELL", "1600;&", "*ELEVATION", "(B(16))")});
  struct Case {
    const char* what;
    char leader_id;
    long long area;
    bool too_large;
  };
  const Case cases[] = {
      {"64 MiB and a byte", 'D', (1LL << 26) + 1, true},
      {"900 MB, reusing its leader", 'R', 900000000, true},
      {"64 MiB exactly", 'D', 1LL << 26, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ddf_writer::RecordOptions options;
    options.leader_id = c.leader_id;
    options.layout = ddf_walk::wide_layout;
    std::string record = record_with({{"CELL", ddf_writer::int16_be(7) + FT}}, options);
    ddf_walk::announce_field_area(record, c.area);
    test_support::write_file(dir.file("big.ddf"), ddr + record);
    std::int32_t level = 0;
    std::string ext;
    std::string charset;
    std::FILE* stream = nullptr;
    DdfStreamGuard guard(stream);
    ASSERT_EQ(ddf_open(dir.file("big.ddf"), 'R', level, ext, charset, stream), 1);
    std::string bytes;
    std::int16_t status = 0;
    ASSERT_EQ(ddf_read_ddr(stream, bytes, status), 1);
    std::string tag;
    char leader = 0;
    std::int32_t length = 0;
    EXPECT_EQ(ddf_read_subfield(stream, tag, leader, bytes, length, status), 0);
    EXPECT_EQ(ddf_record_too_large(stream), c.too_large);
    EXPECT_EQ(ddf_system_failure(stream), DdfSystemFailure::none);
  }
}

}  // namespace
