// Sample transfers of several shapes convert to the very bytes they gave
// when the converter's outputs were last compared with an independent
// implementation, byte for byte: standard output, the DEM, random.fil and
// the exit code. Any change of speed or structure must keep them. The DEM's
// header has since gained its columns 887 to 900 (void flag, datums,
// percent void): the hashes are of the DEM with those columns blank, and
// the columns are checked against the voids the store holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

// Columns 887 to 900 of the header: make_sample's XREF says NGVD 29 and
// NAD27; the voids are the store's records of -9999 or below.
std::string expected_header_columns(const std::string& store) {
  std::int64_t cells = 0;
  std::int64_t voids = 0;
  for (std::size_t pos = 0; pos + 9 <= store.size(); pos += 9) {
    ++cells;
    if (std::stoi(store.substr(pos, 7)) <= -9999) ++voids;
  }
  char text[16];
  const auto percent = static_cast<int>(cells == 0 ? 0 : (200 * voids + cells) / (2 * cells));
  std::snprintf(text, sizeof text, "%2d 2 1    %4d", voids > 0 ? 2 : 0, percent);
  return text;
}

std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

struct Outputs {
  const char* shape;  // ROWS COLUMNS SEED
  const char* option;
  int exit_code;
  std::uint64_t out_hash;
  std::size_t out_size;
  std::uint64_t dem_hash;
  std::size_t dem_size;
  std::uint64_t store_hash;
  std::size_t store_size;
};

TEST(KelvadorSamples, ConvertToTheBytesTheyAlwaysGave) {
  const Outputs expected[] = {
      {"1 1 1", "", 0, 0x5e5b25b63e204358ull, 841, 0x6f0559c710817452ull, 3078, 0x7e433dd3aebc68daull, 9},
      {"2 3 5", "", 0, 0x5a11cbac343b18e0ull, 843, 0x5b39d5932bc1271eull, 5130, 0xef3ee384b6ef137dull, 54},
      {"147 10 2", "", 0, 0x084d8b9286e0f4b0ull, 859, 0xeef86b082914a521ull, 12312, 0xde27ce191144e5f6ull, 13230},
      {"317 7 3", "--fill", 0, 0x343270e0986b6962ull, 853, 0xf915a092bc13f127ull, 16416, 0x0940f913b4b4f945ull, 19971},
      {"300 250 1", "", 0, 0x5b2ab19826e59884ull, 1102, 0xb56b193e70f07615ull, 514026, 0x03149d2a833eff21ull, 675000},
      {"486 33 4", "", 0, 0xaf77de5368fedfe3ull, 882, 0xf2e5f13e13e3c275ull, 101574, 0x20109d0abf5a6131ull, 144342},
      {"1700 40 6", "--fill", 0, 0xce6ec2eeff99698full, 892, 0x940bcd3642502585ull, 443232, 0x5d61b4caf3aa69a1ull,
       612000},
      {"1701 5 1", "", 1, 0x5e66d6368b563fe0ull, 476, 0xcbf29ce484222325ull, 0, 0xcbf29ce484222325ull, 0},
      {"60 1100 9", "", 0, 0x1f1350a9ec6a3b7bull, 1952, 0xbc76525c7dedb42dull, 1130652, 0x4a422828c4e6ae3full, 594000},
  };
  for (const Outputs& e : expected) {
    SCOPED_TRACE(std::string(e.shape) + " " + e.option);
    test_support::TempDir dir;
    std::vector<std::string> make;
    if (*e.option != '\0') make.emplace_back(e.option);
    std::istringstream shape(e.shape);
    for (std::string word; shape >> word;) make.push_back(word);
    make.insert(make.end(), {"t", "SMPL"});
    ASSERT_EQ(kelvador_fixture::run_make_sample(dir.path(), make).exit_code, 0);
    const auto result = kelvador_fixture::run_kelvador(dir.path(), {"t/SMPL", "out", "L0"});
    std::string dem = test_support::read_file(dir.path() / "out.dem");
    const std::string store = test_support::read_file(dir.path() / "random.fil");
    if (dem.size() >= 900) {
      EXPECT_EQ(dem.substr(886, 14), expected_header_columns(store));
      dem.replace(886, 14, 14, ' ');
    }
    EXPECT_EQ(result.exit_code, e.exit_code);
    EXPECT_EQ(result.out.size(), e.out_size);
    EXPECT_EQ(fnv1a(result.out), e.out_hash);
    EXPECT_EQ(dem.size(), e.dem_size);
    EXPECT_EQ(fnv1a(dem), e.dem_hash);
    EXPECT_EQ(store.size(), e.store_size);
    EXPECT_EQ(fnv1a(store), e.store_hash);
  }
}

}  // namespace
