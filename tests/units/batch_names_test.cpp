// The names kelvador --batch gives a source's DEM and log.
#include <gtest/gtest.h>

#include <string>

#include "program/src/batch_names.h"

namespace {

using kelvador::program::batch_name;
using kelvador::program::name_key;

// One archive ending goes first, then .DEM and .SDTS in either order and any letter case:
// 1107.sdts.dem.tgz becomes 1107, while 1107.zip.tar keeps its .zip. A bare .gz is no archive
// ending, so 1107.gz stays whole. A .DDF name also loses the four characters before it.
TEST(BatchNames, ASourceIsNamedByItsLastPartWithoutArchiveAndModuleSuffixes) {
  const struct {
    const char* source;
    const char* name;
  } cases[] = {
      {"1107.tar.gz", "1107"},
      {"dems/1107.DEM.SDTS.TAR.GZ", "1107"},
      {"1107.sdts.dem.tgz", "1107"},
      {"x.TAR", "x"},
      {"O'Hare \"Field\" Zürich.zip", "O'Hare \"Field\" Zürich"},
      {"1107.gz", "1107.gz"},
      {"a.b.zip", "a.b"},
      {"../1107/1107CATD.DDF", "1107"},
      {"x/1107iden.ddf", "1107"},
      {"1107CEL0.DDF", "1107"},
      {"../1107/1107", "1107"},
      {"two.tar.gz/1107", "1107"},
      {"alanson/", "alanson"},
      {"/data/alanson//", "alanson"},
      {"alanson.DEM", "alanson"},
      {"1107.zip.tar", "1107.zip"},
  };
  for (const auto& c : cases) {
    std::string name;
    std::string why;
    EXPECT_TRUE(batch_name(c.source, name, why)) << c.source << ": " << why;
    EXPECT_EQ(name, c.name) << c.source;
  }
}

TEST(BatchNames, ASourceThatLeavesNoFileNameIsRefused) {
  // These have no last part, consist of dots, or have nothing left once the endings are taken off,
  // as with CATD.DDF.
  for (const char* source : {"", "/", ".", "..", "../..", "x/.tar.gz", ".SDTS.zip", "CATD.DDF", "dir/.DEM/"}) {
    std::string name;
    std::string why;
    EXPECT_FALSE(batch_name(source, name, why)) << source << " gave " << name;
    EXPECT_TRUE(why.starts_with("no name for its DEM can be made of it")) << why;
  }
}

TEST(BatchNames, NamesAreComparedWithoutTheCaseOfTheirLetters) {
  EXPECT_EQ(name_key("Alanson"), name_key("ALANSON"));
  EXPECT_NE(name_key("Zürich"), name_key("zürichx"));
  // Just the ASCII letter is lowered; the bytes of the umlaut pass through unchanged.
  EXPECT_EQ(name_key("ÄB"), "Äb");
}

}  // namespace
