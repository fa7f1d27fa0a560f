// The sample-transfer tool: its command line, that a seed always gives the
// same bytes, that every module walks with ddfdump and holds what the
// converter will read, and that the modules are shaped like a real USGS
// transfer's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "sample/catalog_module.h"
#include "sample/grid_geometry.h"
#include "sample/sample_parameters.h"
#include "sample/terrain.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs make_sample, ddfdump and kelvador from the build tree as separate processes in temporary
// folders, and checks their output against values computed in-process with the sample library.
// Typically make_sample writes a set of modules, ddfdump's text is parsed into a Dump, and
// values_of or first_record_shape reduces that to a list that can be compared whole. Expected
// cells, ranges and outlines come from a sample::Terrain, so its parameters must repeat the size,
// seed and options given on the command line. The shape tests set the generated modules beside
// real transfers from the data folder instead.
std::string tool(const char* name) { return (test_support::binary_dir() / name).string(); }

// Positional arguments are rows, columns, seed, output folder and base name. A relative folder is
// created under cwd, which is why callers pass their temporary folder. The exit code is left to
// the caller to check.
test_support::RunResult make_sample(const std::vector<std::string>& args, const fs::path& cwd) {
  std::vector<std::string> argv{tool("make_sample")};
  argv.insert(argv.end(), args.begin(), args.end());
  return test_support::run(argv, cwd);
}

// Sorted, so that the list can be compared directly with a folder listing or with a sorted
// catalog: base BASE and code CEL0 give BASECEL0.DDF.
std::vector<std::string> catalog_file_names(const std::string& base) {
  std::vector<std::string> names;
  for (const sample::CatalogEntry& entry : sample::catalog_entries()) names.push_back(base + entry.code + ".DDF");
  std::sort(names.begin(), names.end());
  return names;
}

// One value line of ddfdump.
struct DumpValue {
  // The digit that opens the line, 0 to 6. A 3 or 4 closes a data record, and a 4 is expected on
  // the last value of a module.
  int status = 0;
  std::string tag;
  std::string leader;
  std::string label;
  std::string format;
  std::string value;
};

// last_line keeps the final line of output even when it is not a value line, because that is where
// ddfdump reports how the walk closed. exit_code stays -1 until a process has run.
struct Dump {
  std::vector<DumpValue> values;
  std::string last_line;
  int exit_code = -1;
};

// Keeps empty fields, so column positions hold: "a", two tabs and "b" give three parts, the middle
// one empty. A line without tabs gives one part.
std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    // On the last field tab is npos, and substr cuts the oversized length back to the end of the
    // line.
    parts.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return parts;
    start = tab + 1;
  }
}

// Does not judge the run: a failed walk still returns the values read so far, and tests check
// exit_code and last_line where these matter.
Dump ddfdump(const fs::path& file) {
  auto result = test_support::run({tool("ddfdump"), file.string()}, file.parent_path());
  Dump dump;
  dump.exit_code = result.exit_code;
  std::istringstream in(result.out);
  for (std::string line; std::getline(in, line);) {
    dump.last_line = line;
    std::vector<std::string> parts = split_tabs(line);
    // A value line has seven columns and opens with a status digit. Anything else, such as the
    // closing line, is passed over here but has already been kept in last_line.
    if (parts.size() != 7 || parts[0].empty() || parts[0][0] < '0' || parts[0][0] > '6') continue;
    // The sixth column, parts[5], is not kept; the value itself is the seventh.
    dump.values.push_back({parts[0][0] - '0', parts[1], parts[2], parts[3], parts[4], parts[6]});
  }
  return dump;
}

// The values of one tag and label, in file order.
std::vector<std::string> values_of(const Dump& dump, const std::string& tag, const std::string& label) {
  std::vector<std::string> found;
  for (const DumpValue& value : dump.values)
    if (value.tag == tag && value.label == label) found.push_back(value.value);
  return found;
}

// Gives the 16-bit two's complement pattern as four lower-case digits, to match ddfdump's B(16)
// values. The mask drops the sign extension of a negative int: -32767 becomes 8001, not ffff8001.
std::string hex16(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value) & 0xFFFFu);
  return text;
}

// The parameters make_sample --float ROWS COLUMNS SEED takes.
sample::SampleParameters real_cell_parameters(int rows, int columns, int seed) {
  sample::SampleParameters params;
  params.rows = rows;
  params.columns = columns;
  params.seed = seed;
  params.real_cells = true;
  return params;
}

// Eight decimals, the form in which ddfdump's real values are compared: 0.25 becomes 0.25000000.
// Fewer or more digits would break the string comparisons.
std::string real_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8f", value);
  return text;
}

TEST(SampleTool, OneSeedAlwaysGivesTheSameBytes) {
  test_support::TempDir dir;
  ASSERT_EQ(make_sample({"40", "30", "5", "a", "BASE"}, dir.path()).exit_code, 0);
  ASSERT_EQ(make_sample({"40", "30", "5", "b", "BASE"}, dir.path()).exit_code, 0);
  ASSERT_EQ(make_sample({"40", "30", "6", "c", "BASE"}, dir.path()).exit_code, 0);
  std::vector<std::string> names = catalog_file_names("BASE");
  ASSERT_EQ(test_support::file_names(dir.path() / "a"), names);
  for (const std::string& name : names) {
    std::string a = test_support::read_file(dir.path() / "a" / name);
    // Without this, two empty files would count as the same bytes.
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_EQ(a, test_support::read_file(dir.path() / "b" / name)) << name;
  }
  // Only the cells are required to change with the seed; other modules may well come out equal.
  EXPECT_NE(test_support::read_file(dir.path() / "a" / "BASECEL0.DDF"),
            test_support::read_file(dir.path() / "c" / "BASECEL0.DDF"));
}

// Real cells are an option: the same seed gives the same bytes, and the
// modules other than the cells, the domain and the schema stay as they are.
TEST(SampleTool, RealCellsAreAnOptionOfTheirOwn) {
  test_support::TempDir dir;
  ASSERT_EQ(make_sample({"--float", "40", "30", "5", "a", "BASE"}, dir.path()).exit_code, 0);
  // The option stands between the positional arguments here, so equal output also shows that its
  // place does not matter.
  ASSERT_EQ(make_sample({"40", "30", "5", "--float", "b", "BASE"}, dir.path()).exit_code, 0);
  ASSERT_EQ(make_sample({"40", "30", "5", "c", "BASE"}, dir.path()).exit_code, 0);
  for (const std::string& name : catalog_file_names("BASE")) {
    const std::string a = test_support::read_file(dir.path() / "a" / name);
    EXPECT_EQ(a, test_support::read_file(dir.path() / "b" / name)) << name;
    const bool differs = name == "BASECEL0.DDF" || name == "BASEDDOM.DDF" || name == "BASEDDSH.DDF";
    // Checked in both directions: the three named modules must differ from the integer sample, and
    // every other one must not.
    EXPECT_EQ(a != test_support::read_file(dir.path() / "c" / name), differs) << name;
  }
}

TEST(SampleTool, DefaultsAre300By250Seed1InFolderSampleBaseSmpl) {
  test_support::TempDir dir;
  ASSERT_EQ(make_sample({}, dir.path()).exit_code, 0);
  ASSERT_EQ(make_sample({"300", "250", "1", "explicit", "SMPL"}, dir.path()).exit_code, 0);
  std::vector<std::string> names = catalog_file_names("SMPL");
  // With no arguments the output folder is relative, so it appears in the working directory given
  // to the process.
  ASSERT_EQ(test_support::file_names(dir.path() / "sample"), names);
  for (const std::string& name : names)
    EXPECT_EQ(test_support::read_file(dir.path() / "sample" / name),
              test_support::read_file(dir.path() / "explicit" / name))
        << name;
}

TEST(SampleTool, BadArgumentsAreUsageErrorsThatWriteNothing) {
  // Covers zero, negative, non-numeric and too large numbers, trailing letters, empty folder and
  // base names, a base name with a slash, one argument too many and an unknown option.
  const std::vector<std::vector<std::string>> bad{
      {"0"},        {"abc"},           {"12x"},         {"100000"},        {"10", "0"},
      {"10", "49001"}, {"10", "10", "-1"}, {"10", "10", "z"}, {"10", "10", "1", ""}, {"10", "10", "1", "out", "a/b"},
      {"10", "10", "1", "out", ""},    {"1", "2", "3", "out", "B", "6"},      {"--bogus"}};
  for (const auto& args : bad) {
    // A new folder for each case, so that files left by one cannot be blamed on another.
    test_support::TempDir dir;
    std::string shown;
    for (const std::string& arg : args) shown += "'" + arg + "' ";
    SCOPED_TRACE(shown);
    auto result = make_sample(args, dir.path());
    // Usage errors exit with 2, while a failure during the work exits with 1, as the test of the
    // blocked folder expects.
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
  test_support::TempDir dir;
  auto help = make_sample({"--help"}, dir.path());
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("usage: make_sample"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(SampleTool, AFolderThatCannotBeMadeIsAnError) {
  test_support::TempDir dir;
  // A regular file takes the name of the parent folder, so creating blocker/inner must fail even
  // for a user with full rights.
  test_support::write_file(dir.path() / "blocker", "a file where the folder would go");
  auto result = make_sample({"5", "5", "1", "blocker/inner"}, dir.path());
  EXPECT_EQ(result.exit_code, 1);
}

// The default sample is there to try the converter on what matters: profiles
// cut at both ends, a column void throughout, voids inside columns, and
// profiles longer than one DEM record.
TEST(SampleTerrain, DefaultSampleHasTheVoidsAConverterMustHandle) {
  sample::SampleParameters params;
  sample::Terrain terrain(params);
  int cut_north = 0, cut_south = 0, all_void = 0, interior_voids = 0;
  for (int column = 1; column <= params.columns; ++column) {
    std::vector<int> cells;
    for (int row = 1; row <= params.rows; ++row) cells.push_back(terrain.cell(row, column));
    auto valid = [](int cell) { return sample::is_valid_elevation(cell); };
    auto first = std::find_if(cells.begin(), cells.end(), valid);
    // A wholly void column is counted once and adds nothing to the cut or interior tallies.
    if (first == cells.end()) {
      ++all_void;
      continue;
    }
    // base() of the reverse iterator points one past the last valid cell, so [first, last) runs
    // from the first valid cell through the last. For void, 5, void, 7, void it covers 5, void, 7:
    // cut at both ends, with one interior void.
    auto last = std::find_if(cells.rbegin(), cells.rend(), valid).base();
    if (first != cells.begin()) ++cut_north;
    if (last != cells.end()) ++cut_south;
    // Counts only void_value, and only between valid cells; voids at the ends belong to the cut
    // profiles.
    interior_voids += static_cast<int>(std::count(first, last, sample::void_value));
    for (auto cell = first; cell != last; ++cell)
      if (valid(*cell)) {
        EXPECT_GE(*cell, 1);
        EXPECT_LE(*cell, 9000);
      }
  }
  EXPECT_GT(cut_north, 10);
  EXPECT_GT(cut_south, 10);
  EXPECT_EQ(all_void, 1);
  EXPECT_GT(interior_voids, 20);
  // A profile needs more than 146 rows before it runs over into a second DEM record.
  EXPECT_GT(params.rows, 146);
}

// A sample the converter reads: every module walks to its end, and what the
// converter takes from it is what the generator meant.
class SampleWalk : public ::testing::TestWithParam<std::array<int, 3>> {};

TEST_P(SampleWalk, EveryModuleWalksAndHoldsTheIntendedValues) {
  auto [rows, columns, fill] = GetParam();
  test_support::TempDir dir;
  std::vector<std::string> args{std::to_string(rows), std::to_string(columns), "9", "t", "WALK"};
  // Must agree with params.fill_ends below, or the terrain computed here would differ from the one
  // the tool wrote.
  if (fill != 0) args.insert(args.begin(), "--fill");
  ASSERT_EQ(make_sample(args, dir.path()).exit_code, 0);
  fs::path folder = dir.path() / "t";

  for (const std::string& name : catalog_file_names("WALK")) {
    Dump dump = ddfdump(folder / name);
    SCOPED_TRACE(name);
    EXPECT_EQ(dump.exit_code, 0);
    // Even a module that yields values must also end its walk with this line, so output cut short
    // is noticed.
    EXPECT_EQ(dump.last_line, "close\t1");
    ASSERT_FALSE(dump.values.empty());
    EXPECT_EQ(dump.values.back().status, 4);
  }

  sample::SampleParameters params;
  params.rows = rows;
  params.columns = columns;
  params.seed = 9;
  params.fill_ends = fill != 0;
  sample::Terrain terrain(params);
  Dump cells = ddfdump(folder / "WALKCEL0.DDF");
  std::vector<std::string> expected_cells;
  // Row by row with columns innermost, the order in which the cell module stores its values;
  // swapping the loops would fail for any shape with several rows and columns.
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= columns; ++column) expected_cells.push_back(hex16(terrain.cell(row, column)));
  std::vector<std::string> got_cells;
  for (const DumpValue& value : cells.values)
    if (value.tag == "CVLS") {
      EXPECT_EQ(value.format, "B(16)");
      got_cells.push_back(value.value);
    }
  EXPECT_EQ(got_cells, expected_cells);
  ASSERT_FALSE(cells.values.empty());
  // In ISO 8211 a leader identifier of R says that the records after this one reuse its leader and
  // directory.
  EXPECT_EQ(cells.values.front().leader, "R");

  Dump layer = ddfdump(folder / "WALKLDEF.DDF");
  // Comparing with a one-element list also requires that the subfield occurs exactly once in the
  // module.
  EXPECT_EQ(values_of(layer, "LDEF", "NROW"), std::vector<std::string>{std::to_string(rows)});
  EXPECT_EQ(values_of(layer, "LDEF", "NCOL"), std::vector<std::string>{std::to_string(columns)});

  sample::GridGeometry geometry;
  Dump raster = ddfdump(folder / "WALKRSDF.DDF");
  EXPECT_EQ(values_of(raster, "SADR", "X"), std::vector<std::string>{real_text(geometry.first_centre.x)});
  EXPECT_EQ(values_of(raster, "SADR", "Y"), std::vector<std::string>{real_text(geometry.first_centre.y)});

  sample::ElevationRange range = sample::elevation_range(terrain);
  Dump domain = ddfdump(folder / "WALKDDOM.DDF");
  // In file order: void, fill, then the lowest and highest elevation of the terrain.
  EXPECT_EQ(values_of(domain, "DDOM", "DVAL"),
            (std::vector<std::string>{"-32767", "-32766", std::to_string(range.min), std::to_string(range.max)}));
  EXPECT_EQ(values_of(domain, "DDOM", "RCID"), (std::vector<std::string>{"1", "2", "3", "4"}));

  Dump spatial = ddfdump(folder / "WALKSPDM.DDF");
  std::vector<std::string> ring;
  for (const DumpValue& value : spatial.values)
    if (value.tag == "DMSA") ring.push_back(value.value);
  std::vector<std::string> expected_ring;
  // Each corner gives x and then y, so the flat list checks the order of the corners as well as
  // their positions.
  for (const sample::Point& corner : sample::domain_ring(terrain, geometry)) {
    expected_ring.push_back(real_text(corner.x));
    expected_ring.push_back(real_text(corner.y));
  }
  EXPECT_EQ(ring, expected_ring);

  Dump catalog = ddfdump(folder / "WALKCATD.DDF");
  std::vector<std::string> listed = values_of(catalog, "CATD", "FILE");
  // The order of entries in the catalog is not tested, only that it names exactly the expected
  // files.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, catalog_file_names("WALK"));
}

// Shapes from a single cell to profiles of three DEM records.
INSTANTIATE_TEST_SUITE_P(Shapes, SampleWalk,
                         ::testing::Values(std::array<int, 3>{1, 1, 0}, std::array<int, 3>{2, 3, 0},
                                           std::array<int, 3>{20, 12, 1}, std::array<int, 3>{330, 14, 0}));

// The (tag, label, format) sequence of a module's first data record, runs
// of one repeated subfield counted once.
std::vector<std::string> first_record_shape(const Dump& dump) {
  std::vector<std::string> shape;
  for (const DumpValue& value : dump.values) {
    std::string item = value.tag + " " + value.label + " " + value.format;
    // Only neighbouring repeats collapse: A A B A becomes A B A. A row of 9 cells and one of
    // several hundred therefore give the same shape, and a small sample can be compared with a
    // real transfer.
    if (shape.empty() || shape.back() != item) shape.push_back(item);
    // Tested after the push, so the value that closes the record is part of the shape.
    if (value.status == 3 || value.status == 4) break;
  }
  return shape;
}

TEST(SampleShape, ModulesReadLikeTheRealTransfers) {
  REQUIRE_DATA("sdts-dem/1107/1107CATD.DDF");
  test_support::TempDir dir;
  // The base name 1107 repeats that of the real transfer, so one file name serves for both
  // folders.
  ASSERT_EQ(make_sample({"12", "9", "3", "t", "1107"}, dir.path()).exit_code, 0);
  for (const sample::CatalogEntry& entry : sample::catalog_entries()) {
    std::string name = "1107" + entry.code + ".DDF";
    SCOPED_TRACE(name);
    Dump real = ddfdump(test_support::data_dir() / "sdts-dem/1107" / name);
    Dump ours = ddfdump(dir.path() / "t" / name);
    EXPECT_EQ(first_record_shape(ours), first_record_shape(real));
    ASSERT_FALSE(real.values.empty());
    ASSERT_FALSE(ours.values.empty());
    // The leader is not part of the shape, so it is compared separately; the two assertions above
    // make front() valid.
    EXPECT_EQ(ours.values.front().leader, real.values.front().leader);
  }
}

// The modules that say what the cells are read like those of the 10-m
// transfer, and the cells hold the quarter metres the terrain means.
TEST(SampleShape, RealCellModulesReadLikeThe10MetreTransfer) {
  REQUIRE_DATA("sdts-dem/3814/3814DDSH.DDF");
  test_support::TempDir dir;
  ASSERT_EQ(make_sample({"--float", "12", "9", "3", "t", "3814"}, dir.path()).exit_code, 0);
  for (const char* code : {"DDOM", "DDSH"}) {
    const std::string name = std::string("3814") + code + ".DDF";
    SCOPED_TRACE(name);
    const Dump real = ddfdump(test_support::data_dir() / "sdts-dem/3814" / name);
    const Dump ours = ddfdump(dir.path() / "t" / name);
    EXPECT_EQ(first_record_shape(ours), first_record_shape(real));
    // The shape holds tags, labels and formats but no values, so what FMT declares needs its own
    // comparison.
    EXPECT_EQ(values_of(ours, "DDSH", "FMT"), values_of(real, "DDSH", "FMT"));
  }
  const sample::SampleParameters params = real_cell_parameters(12, 9, 3);
  const sample::Terrain terrain(params);
  const sample::RealRange range = sample::real_elevation_range(terrain);
  const Dump domain = ddfdump(dir.path() / "t" / "3814DDOM.DDF");
  EXPECT_EQ(values_of(domain, "DDOM", "DVAL"),
            (std::vector<std::string>{"-32767.00000000", "-32766.00000000", real_text(range.min),
                                      real_text(range.max)}));
  std::vector<std::string> expected_cells;
  bool half_seen = false;
  for (int row = 1; row <= params.rows; ++row) {
    for (int column = 1; column <= params.columns; ++column) {
      const float cell = terrain.real_cell(row, column);
      // Quarter metres are exact in binary floating point, so the comparison with 0.5 needs no
      // tolerance. At least one half must occur, or the sample would not exercise rounding of
      // halves.
      half_seen = half_seen || cell - std::floor(cell) == 0.5f;
      char hex[16];
      // Compares the bits of the float rather than a decimal rendering, so no precision is lost:
      // 1.5 is 3fc00000.
      std::snprintf(hex, sizeof hex, "%08x", std::bit_cast<std::uint32_t>(cell));
      expected_cells.push_back(hex);
    }
  }
  EXPECT_TRUE(half_seen);
  std::vector<std::string> cells;
  for (const DumpValue& value : ddfdump(dir.path() / "t" / "3814CEL0.DDF").values) {
    if (value.tag != "CVLS") continue;
    EXPECT_EQ(value.format, "B(32)");
    cells.push_back(value.value);
  }
  EXPECT_EQ(cells, expected_cells);
}

// A real-cell sample converts: the store holds every cell rounded to whole
// metres, halves away from zero, and the header takes the declared range as
// the 16-bit conversion reads it.
TEST(SampleConversion, RealCellsReachTheStoreRounded) {
  test_support::TempDir dir;
  ASSERT_EQ(make_sample({"--float", "160", "70", "4", "t", "REAL"}, dir.path()).exit_code, 0);
  const auto result = test_support::run({tool("kelvador"), "REAL", "out", "L0"}, dir.path() / "t");
  EXPECT_EQ(result.exit_code, 0);
  // 160 rows by 70 columns make 11200, so the message counts every cell, voids and whole numbers
  // included. Comparing all of standard error also rules out other messages.
  EXPECT_EQ(result.err, "kelvador: 11200 cells were 32-bit reals, rounded to whole metres\n");
  const sample::SampleParameters params = real_cell_parameters(160, 70, 4);
  const sample::Terrain terrain(params);
  std::string expected;
  for (int row = 1; row <= params.rows; ++row) {
    for (int column = 1; column <= params.columns; ++column) {
      char record[16];
      // lround takes halves away from zero whatever the rounding mode: 12.5 is stored as 13. Seven
      // columns plus carriage return and line feed make records of 9 bytes.
      std::snprintf(record, sizeof record, "%7ld\r\n", std::lround(terrain.real_cell(row, column)));
      expected += record;
    }
  }
  EXPECT_EQ(test_support::read_file(dir.path() / "t" / "random.fil"), expected);
  const sample::RealRange range = sample::real_elevation_range(terrain);
  // The casts drop the fraction instead of rounding: a maximum of 812.75 appears as 812 in the
  // range line, while the cell itself is stored as 813.
  const std::string range_line = "Range:  max= " + std::to_string(static_cast<int>(range.max)) +
                                 ", min= " + std::to_string(static_cast<int>(range.min)) +
                                 ", void= -32767, fill= -32766\n";
  EXPECT_NE(result.out.find(range_line), std::string::npos) << result.out;
  // The output must be a whole number of 1026-byte records, with no partial one at the end.
  EXPECT_EQ(test_support::read_file(dir.path() / "t" / "out.dem").size() % 1026, 0u);
}

}  // namespace
