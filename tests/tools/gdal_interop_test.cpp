// Interoperation with GDAL, whose command-line tools (gdal-bin) run here as
// black boxes: its SDTS driver reads the sample transfers with every cell in
// place, and its USGSDEM driver reads kelvador's DEMs back, straight from the
// file with --record-end=none and lf, with every cell that is valid in the
// transfer holding the same elevation at the same place, in the datum GDAL
// reads from the transfer. Without gdalinfo on the PATH these tests skip,
// except under CI=true.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "sample/grid_geometry.h"
#include "sample/sample_parameters.h"
#include "sample/sdts_module.h"
#include "sample/terrain.h"
#include "support/ddf_writer.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

fs::path find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t colon = folders.find(':', start);
    if (colon == std::string::npos) colon = folders.size();
    fs::path candidate = fs::path(folders.substr(start, colon - start)) / name;
    std::error_code ignored;
    if (colon > start && fs::is_regular_file(candidate, ignored)) return candidate;
    start = colon + 1;
  }
  return {};
}

#define REQUIRE_GDAL()                                                                      \
  do {                                                                                      \
    if (find_on_path("gdalinfo").empty() || find_on_path("gdal_translate").empty()) {       \
      if (test_support::under_ci()) FAIL() << "gdalinfo or gdal_translate missing under CI"; \
      GTEST_SKIP() << "gdalinfo or gdal_translate not on the PATH";                         \
    }                                                                                       \
  } while (0)

test_support::RunResult gdalinfo(const fs::path& file) {
  return test_support::run({find_on_path("gdalinfo").string(), file.string()}, file.parent_path());
}

// One cell as gdal_translate -of XYZ writes it: the centre and the value.
struct GridPoint {
  double x = 0.0;
  double y = 0.0;
  int z = 0;           // the value rounded to whole metres, halves away from zero
  double value = 0.0;  // the value as GDAL wrote it
};

// The raster in source as points, or nothing when GDAL cannot translate it.
std::vector<GridPoint> gdal_points(const fs::path& source, const fs::path& work) {
  fs::path xyz = work / (source.filename().string() + ".xyz");
  auto result = test_support::run(
      {find_on_path("gdal_translate").string(), "-q", "-of", "XYZ", source.string(), xyz.string()}, work);
  std::vector<GridPoint> points;
  if (result.exit_code != 0) return points;
  std::ifstream in(xyz);
  for (std::string line; std::getline(in, line);) {
    GridPoint point;
    double z = 0.0;
    if (std::sscanf(line.c_str(), "%lf %lf %lf", &point.x, &point.y, &z) != 3) continue;
    point.z = static_cast<int>(std::lround(z));
    point.value = z;
    points.push_back(point);
  }
  return points;
}

std::pair<long long, long long> place(const GridPoint& point) {
  return {std::llround(point.x * 1000.0), std::llround(point.y * 1000.0)};
}

std::string describe(const GridPoint& point) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.3f, %.3f)", point.x, point.y);
  return text;
}

// Void and fill codes, and every other value below -9999, become the DEM's
// void elevation -9999; cells that no profile reaches are GDAL's no-data.
bool valid(int z) { return z > -9999; }

struct Comparison {
  long valid_cells = 0;
  long missing = 0;   // valid in the transfer, no value at that place in the DEM
  long wrong = 0;     // valid in the transfer, another value in the DEM
  long stray = 0;     // an elevation in the DEM where the transfer has none
  std::string examples;

  void note(const std::string& text) {
    if (missing + wrong + stray <= 10) examples += "  " + text + "\n";
  }
};

Comparison compare(const std::vector<GridPoint>& transfer, const std::vector<GridPoint>& dem) {
  std::map<std::pair<long long, long long>, int> dem_at, transfer_at;
  for (const GridPoint& point : dem) dem_at[place(point)] = point.z;
  for (const GridPoint& point : transfer) transfer_at[place(point)] = point.z;
  Comparison result;
  for (const GridPoint& point : transfer) {
    if (!valid(point.z)) continue;
    ++result.valid_cells;
    auto found = dem_at.find(place(point));
    if (found == dem_at.end()) {
      ++result.missing;
      result.note(describe(point) + ": transfer " + std::to_string(point.z) + ", no DEM cell there");
    } else if (found->second != point.z) {
      ++result.wrong;
      result.note(describe(point) + ": transfer " + std::to_string(point.z) + ", DEM " +
                  std::to_string(found->second));
    }
  }
  for (const GridPoint& point : dem) {
    if (!valid(point.z)) continue;
    auto found = transfer_at.find(place(point));
    if (found == transfer_at.end() || !valid(found->second)) {
      ++result.stray;
      result.note(describe(point) + ": DEM " + std::to_string(point.z) + ", no elevation in the transfer");
    }
  }
  return result;
}

// Runs kelvador on the transfer at base (a path prefix) in cwd, its DEM
// records ending as record_end says ("none" or "lf": GDAL before 3.12
// misreads CR LF), and gives back the DEM.
fs::path convert(const std::string& base, const fs::path& cwd, const std::string& record_end) {
  fs::path kelvador = test_support::binary_dir() / "kelvador";
  if (!fs::exists(kelvador)) {
    ADD_FAILURE() << "no converter at " << kelvador;
    return {};
  }
  const std::string output = "out-" + record_end;
  auto result = test_support::run({kelvador.string(), "--record-end=" + record_end, base, output, "L0"}, cwd);
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  fs::path dem = cwd / (output + ".dem");
  EXPECT_FALSE(test_support::read_file(dem).empty());
  return dem;
}

// GDAL reads the DEM, and every cell that is valid in the transfer (as GDAL
// reads the transfer) holds the same elevation at the same place in it:
// every profile is read whole.
void expect_dem_holds_the_transfer(const fs::path& catalog, const fs::path& dem, const fs::path& cwd) {
  auto info = gdalinfo(dem);
  ASSERT_EQ(info.exit_code, 0) << "GDAL cannot open the DEM";
  EXPECT_NE(info.out.find("Driver: USGSDEM/"), std::string::npos) << info.out;
  std::vector<GridPoint> transfer = gdal_points(catalog, cwd);
  std::vector<GridPoint> read_back = gdal_points(dem, cwd);
  ASSERT_FALSE(transfer.empty());
  ASSERT_FALSE(read_back.empty());
  Comparison result = compare(transfer, read_back);
  EXPECT_GT(result.valid_cells, 0);
  EXPECT_EQ(result.missing, 0);
  EXPECT_EQ(result.wrong, 0);
  EXPECT_EQ(result.stray, 0);
  if (result.missing + result.wrong + result.stray > 0)
    ADD_FAILURE() << "of " << result.valid_cells << " valid cells, first differences:\n" << result.examples;
}

void expect_dem_matches_transfer(const fs::path& catalog, const std::string& base, const fs::path& cwd,
                                 const std::string& record_end) {
  fs::path dem = convert(base, cwd, record_end);
  ASSERT_FALSE(dem.empty());
  expect_dem_holds_the_transfer(catalog, dem, cwd);
}

std::string fixed15(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15f", value);
  return text;
}

struct SampleCase {
  int rows;
  int columns;
  std::uint64_t seed;
  bool fill_ends;
  bool real_cells = false;
};

void PrintTo(const SampleCase& c, std::ostream* out) {
  *out << c.rows << " x " << c.columns << ", seed " << c.seed << (c.fill_ends ? ", fill ends" : ", void ends")
       << (c.real_cells ? ", 32-bit real cells" : "");
}

test_support::RunResult make_sample(const SampleCase& sample_case, const fs::path& cwd) {
  std::vector<std::string> argv{(test_support::binary_dir() / "make_sample").string()};
  if (sample_case.fill_ends) argv.push_back("--fill");
  if (sample_case.real_cells) argv.push_back("--float");
  argv.push_back(std::to_string(sample_case.rows));
  argv.push_back(std::to_string(sample_case.columns));
  argv.push_back(std::to_string(sample_case.seed));
  argv.push_back("t");
  argv.push_back("SMPL");
  return test_support::run(argv, cwd);
}

sample::SampleParameters params_of(const SampleCase& sample_case) {
  sample::SampleParameters params;
  params.rows = sample_case.rows;
  params.columns = sample_case.columns;
  params.seed = sample_case.seed;
  params.fill_ends = sample_case.fill_ends;
  params.real_cells = sample_case.real_cells;
  return params;
}

class GdalSdtsSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(GdalSdtsSample, SdtsDriverReadsEveryCellAtItsPlace) {
  REQUIRE_GDAL();
  const SampleCase& sample_case = GetParam();
  test_support::TempDir dir;
  ASSERT_EQ(make_sample(sample_case, dir.path()).exit_code, 0);
  fs::path catalog = dir.path() / "t" / "SMPLCATD.DDF";

  sample::GridGeometry geometry;
  double half = geometry.cell_size / 2;
  auto info = gdalinfo(catalog);
  ASSERT_EQ(info.exit_code, 0) << "GDAL cannot open the sample";
  EXPECT_NE(info.out.find("Driver: SDTS/"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Size is " + std::to_string(sample_case.columns) + ", " + std::to_string(sample_case.rows)),
            std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("Origin = (" + fixed15(geometry.first_centre.x - half) + "," +
                          fixed15(geometry.first_centre.y + half) + ")"),
            std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("Pixel Size = (" + fixed15(geometry.cell_size) + "," + fixed15(-geometry.cell_size) + ")"),
            std::string::npos)
      << info.out;

  sample::Terrain terrain(params_of(sample_case));
  std::vector<GridPoint> points = gdal_points(catalog, dir.path());
  ASSERT_EQ(points.size(), static_cast<std::size_t>(sample_case.rows) * sample_case.columns);
  long wrong = 0;
  for (const GridPoint& point : points) {
    double column = (point.x - geometry.first_centre.x) / geometry.cell_size + 1;
    double row = (geometry.first_centre.y - point.y) / geometry.cell_size + 1;
    int c = static_cast<int>(std::lround(column));
    int r = static_cast<int>(std::lround(row));
    ASSERT_NEAR(column, c, 1e-6);
    ASSERT_NEAR(row, r, 1e-6);
    ASSERT_TRUE(r >= 1 && r <= sample_case.rows && c >= 1 && c <= sample_case.columns) << describe(point);
    const double meant = sample_case.real_cells ? static_cast<double>(terrain.real_cell(r, c)) : terrain.cell(r, c);
    if (point.value != meant && ++wrong <= 10)
      ADD_FAILURE() << "row " << r << " column " << c << ": GDAL " << point.value << ", meant " << meant;
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, GdalSdtsSample,
                         ::testing::Values(SampleCase{60, 45, 11, false}, SampleCase{33, 70, 4, true},
                                           SampleCase{1, 1, 1, false}, SampleCase{40, 50, 9, false, true}));

TEST(GdalDem, RealTransferReadsBackWithEveryValidCellInPlace) {
  REQUIRE_DATA("sdts-dem/1107/1107CATD.DDF");
  REQUIRE_GDAL();
  test_support::TempDir dir;
  fs::path folder = test_support::data_dir() / "sdts-dem/1107";
  for (const char* record_end : {"none", "lf"}) {
    SCOPED_TRACE(record_end);
    expect_dem_matches_transfer(folder / "1107CATD.DDF", (folder / "1107").string(), dir.path(), record_end);
  }
}

class GdalDemSample : public ::testing::TestWithParam<SampleCase> {};

// Converted where the sample lies, as the README shows.
TEST_P(GdalDemSample, ReadsBackWithEveryValidCellInPlace) {
  REQUIRE_GDAL();
  test_support::TempDir dir;
  ASSERT_EQ(make_sample(GetParam(), dir.path()).exit_code, 0);
  fs::path folder = dir.path() / "t";
  for (const char* record_end : {"none", "lf"}) {
    SCOPED_TRACE(record_end);
    expect_dem_matches_transfer(folder / "SMPLCATD.DDF", "SMPL", folder, record_end);
  }
}

// Profiles of three DEM records with voids at both ends and inside; a wider
// sample with fill at the column ends; and 32-bit real cells, which the DEM
// holds rounded to whole metres (as GDAL's reading, rounded the same way).
INSTANTIATE_TEST_SUITE_P(Samples, GdalDemSample,
                         ::testing::Values(SampleCase{330, 40, 7, false}, SampleCase{150, 200, 2, true},
                                           SampleCase{330, 60, 5, false, true}, SampleCase{120, 90, 8, true, true}));

// An XREF module of a sample transfer with base SMPL: UTM zone zone, the
// horizontal datum hdat (left out when empty) and the vertical datum NGVD.
std::string sample_xref(const std::string& hdat, const std::string& zone = "13") {
  using ddf_writer::Field;
  std::string labels = "MODN!RCID!RSNM";
  std::vector<std::string> values = {"XREF", "1", "UTM"};
  if (!hdat.empty()) {
    labels += "!HDAT";
    values.push_back(hdat);
  }
  labels += "!ZONE";
  values.push_back(zone);
  const std::string formats = "(A,I," + std::to_string(values.size() - 2) + "A)";
  std::string bytes = ddf_writer::ddr({
      {"0000", ddf_writer::description("0000;&", "SMPLXREF.DDF", "", "")},
      {"0001", ddf_writer::description("0100;&", "DDF RECORD IDENTIFIER", "", "")},
      {"XREF", ddf_writer::description("1600;&", "External Spatial Reference", labels, formats)},
      {"VATT", ddf_writer::description("1600;&", "Vertical Attributes", "VDAT!VEM", "(2A)")},
  });
  bytes += ddf_writer::data_record({{"0001", std::string("1") + ddf_writer::field_terminator},
                                    {"XREF", ddf_writer::units(values)},
                                    {"VATT", ddf_writer::units({"NGVD", "CELL"})}});
  return bytes;
}

// The name of the geographic system under the projection, as gdalinfo
// prints it: BASEGEOGCRS["NAD83", ...
std::string base_datum(const std::string& gdalinfo_out) {
  const std::string key = "BASEGEOGCRS[\"";
  const std::size_t start = gdalinfo_out.find(key);
  if (start == std::string::npos) return "";
  const std::size_t end = gdalinfo_out.find('"', start + key.size());
  return gdalinfo_out.substr(start + key.size(), end - start - key.size());
}

struct DatumCase {
  std::string hdat;
  std::string datum;  // as GDAL names it
  // Where HDAT names no datum the DEM's columns stay blank, and GDAL's two
  // drivers assume different ones: WGS 84 for the transfer, NAD27 for the DEM.
  std::string dem_datum = datum;
};

void PrintTo(const DatumCase& c, std::ostream* out) { *out << "HDAT '" << c.hdat << "'"; }

class GdalDatum : public ::testing::TestWithParam<DatumCase> {};

// GDAL's SDTS driver reads the transfer in a datum; GDAL's USGSDEM driver
// reads kelvador's DEM of it in the same one (where the transfer names one),
// straight from the file with records ending in LF or in nothing, and reads
// every profile of it.
TEST_P(GdalDatum, DemIsReadInTheDatumOfTheTransfer) {
  REQUIRE_GDAL();
  const DatumCase& datum_case = GetParam();
  test_support::TempDir dir;
  ASSERT_EQ(make_sample(SampleCase{40, 30, 3, false}, dir.path()).exit_code, 0);
  fs::path folder = dir.path() / "t";
  test_support::write_file((folder / "SMPLXREF.DDF").string(), sample_xref(datum_case.hdat));
  fs::path catalog = folder / "SMPLCATD.DDF";
  auto transfer = gdalinfo(catalog);
  ASSERT_EQ(transfer.exit_code, 0) << transfer.err;
  EXPECT_EQ(base_datum(transfer.out), datum_case.datum) << transfer.out;
  for (const char* record_end : {"none", "lf"}) {
    SCOPED_TRACE(record_end);
    fs::path dem = convert("SMPL", folder, record_end);
    ASSERT_FALSE(dem.empty());
    auto read_back = gdalinfo(dem);
    ASSERT_EQ(read_back.exit_code, 0) << read_back.err;
    EXPECT_EQ(base_datum(read_back.out), datum_case.dem_datum) << read_back.out;
    expect_dem_holds_the_transfer(catalog, dem, folder);
  }
}

INSTANTIATE_TEST_SUITE_P(HorizontalDatums, GdalDatum,
                         ::testing::Values(DatumCase{"NAS", "NAD27"}, DatumCase{"NAX", "NAD83"},
                                           DatumCase{"WGC", "WGS 72"}, DatumCase{"WGE", "WGS 84"},
                                           DatumCase{"nax", "NAD83"}, DatumCase{"", "WGS 84", "NAD27"},
                                           DatumCase{"XYZ", "WGS 84", "NAD27"}));

// Transfers that contradict themselves: a 20 x 15 sample with a module or
// two replaced. GDAL's SDTS driver reads each as below, and kelvador,
// converting by the order of the cells, refuses each rather than write a
// DEM that would differ from what GDAL reads, or hold a place no grid has.
const sample::SampleParameters lying_sample = [] {
  sample::SampleParameters params;
  params.rows = 20;
  params.columns = 15;
  return params;
}();

// n as the five digits of an I(5) subfield.
std::string five_digits(int n) {
  const std::string digits = std::to_string(n);
  return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

// The cell module with its records in reverse order, each with the ROWI of
// the row it holds: the last row comes first.
void write_cell_module_rows_backwards(const fs::path& folder) {
  sample::Terrain terrain(lying_sample);
  sample::ModuleFile file(folder / "SMPLCEL0.DDF", "SMPLCEL0.DDF",
                          {{"CELL", "1600;&", "Cell", "MODN!RCID!ROWI!COLI", "(A(4),3I(5))"},
                           {"CVLS", "2600;&", "Cell Values", "*ELEVATION", "(B(16))"}});
  for (int row = terrain.rows(), number = 1; row >= 1; --row, ++number) {
    file.begin_record();
    file.values("CELL", {"CEL0", five_digits(number), five_digits(row), five_digits(1)});
    for (int column = 1; column <= terrain.columns(); ++column)
      file.value("CVLS", ddf_writer::int16_be(terrain.cell(row, column)));
    file.end_record();
  }
  file.close();
}

// LDEF with rows and columns swapped against the cell records.
void write_layer_definition_swapped(const fs::path& folder) {
  sample::ModuleFile file(folder / "SMPLLDEF.DDF", "SMPLLDEF.DDF",
                          {{"LDEF", "1600;&", "Layer Definition",
                            "MODN!RCID!CMNM!LLBL!CODE!NROW!NCOL!SORI!SOCI!RWOO!CLOO!INTR", "(A,I,3A,6I,A)"}});
  file.text_record("LDEF", {"LDEF", "1", "CEL0", "ELEVATION", "V", "15", "20", "1", "1", "0", "0", "CE"});
  file.close();
}

// IREF with the scale factor sfax, and RSDF with the raster's corner as a
// binary address, which that factor places.
void write_binary_address_with_scale(const fs::path& folder, const std::string& sfax) {
  const std::string one = sample::real_text(1.0);
  const std::string zero = sample::real_text(0.0);
  const std::string size = sample::real_text(30.0);
  sample::ModuleFile iref(folder / "SMPLIREF.DDF", "SMPLIREF.DDF",
                          {{"IREF", "1600;&", "Internal Spacial Reference",
                            "MODN!RCID!SATP!XLBL!YLBL!HFMT!SFAX!SFAY!XORG!YORG!XHRS!YHRS", "(A,I,4A,6R)"}});
  iref.text_record("IREF", {"IREF", "1", "2-TUPLE", "Easting", "Northing", "R", sfax, one, zero, zero, size, size});
  iref.close();
  sample::ModuleFile rsdf(folder / "SMPLRSDF.DDF", "SMPLRSDF.DDF",
                          {{"RSDF", "1600;&", "Raster Definition",
                            "MODN!RCID!OBRP!CSCD!DEFI!RWXT!CLXT!SCOR!TIDX!ALTN!FSCN!ASPR!NLAY", "(A,I,3A,2I,2A,I,A,R,I)"},
                           {"ISID", "1600;&", "Internal Spatial ID", "MODN!RCID", "(A,I)"},
                           {"SADR", "1600;&", "Spatial Address", "X!Y", "(2B(32))"},
                           {"LYID", "1600;&", "Layer ID", "MODN!RCID", "(A,I)"}});
  rsdf.begin_record();
  rsdf.values("RSDF", {"RSDF", "1", "G2", "GI", "DEF", "20", "15", "TL", "NOTESS", "1", "R", one, "1"});
  rsdf.values("ISID", {"IREF", "1"});
  rsdf.value("SADR", ddf_writer::int32_be(540015));
  rsdf.value("SADR", ddf_writer::int32_be(4300035));
  rsdf.values("LYID", {"LDEF", "1"});
  rsdf.end_record();
  rsdf.close();
}

// What GDAL makes of a lying transfer.
enum class GdalReads {
  the_sample_upright,  // by ROWI: the plain sample's cells, each at its place
  no_raster,           // it refuses the cells
  no_zone,             // it says the zone is invalid
  a_negative_easting,  // the grid's corner west of every UTM easting
};

struct LyingSampleCase {
  std::string what;
  std::function<void(const fs::path&)> lie;
  GdalReads gdal;
};

void PrintTo(const LyingSampleCase& c, std::ostream* out) { *out << c.what; }

void write_module(const fs::path& folder, const std::string& name, const std::string& bytes) {
  test_support::write_file((folder / name).string(), bytes);
}

// The easting of the raster's corner as gdalinfo prints it.
double gdal_origin_x(const std::string& gdalinfo_out) {
  const std::size_t start = gdalinfo_out.find("Origin = (");
  return start == std::string::npos ? 0.0 : std::strtod(gdalinfo_out.c_str() + start + 10, nullptr);
}

class GdalLyingTransfer : public ::testing::TestWithParam<LyingSampleCase> {};

TEST_P(GdalLyingTransfer, GdalsReadingShowsWhyItIsRefused) {
  REQUIRE_GDAL();
  const LyingSampleCase& lying = GetParam();
  test_support::TempDir dir;
  ASSERT_EQ(make_sample(SampleCase{lying_sample.rows, lying_sample.columns, lying_sample.seed, false}, dir.path()).exit_code,
            0);
  const fs::path folder = dir.path() / "t";
  const std::vector<GridPoint> plain = gdal_points(folder / "SMPLCATD.DDF", dir.path());
  ASSERT_FALSE(plain.empty());
  lying.lie(folder);
  const fs::path catalog = folder / "SMPLCATD.DDF";
  const auto info = gdalinfo(catalog);
  switch (lying.gdal) {
    case GdalReads::the_sample_upright: {
      const Comparison upright = compare(plain, gdal_points(catalog, dir.path()));
      EXPECT_GT(upright.valid_cells, 0);
      EXPECT_EQ(upright.missing + upright.wrong + upright.stray, 0) << upright.examples;
      break;
    }
    case GdalReads::no_raster:
      EXPECT_TRUE(gdal_points(catalog, dir.path()).empty());
      break;
    case GdalReads::no_zone:
      EXPECT_NE(info.err.find("nvalid zone"), std::string::npos) << info.err;
      break;
    case GdalReads::a_negative_easting:
      EXPECT_LT(gdal_origin_x(info.out), 0.0) << info.out;
      break;
  }
  const auto result = test_support::run(
      {(test_support::binary_dir() / "kelvador").string(), "SMPL", "out", "L0"}, folder);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(result.err.starts_with("kelvador: ") && result.err.find('\n') + 1 == result.err.size()) << result.err;
  EXPECT_FALSE(fs::exists(folder / "out.dem"));
}

INSTANTIATE_TEST_SUITE_P(
    Lies, GdalLyingTransfer,
    ::testing::Values(
        LyingSampleCase{"ROWI backwards",
                        write_cell_module_rows_backwards,
                        GdalReads::the_sample_upright},
        LyingSampleCase{"rows and columns swapped",
                        write_layer_definition_swapped,
                        GdalReads::no_raster},
        LyingSampleCase{"zone 0", [](const fs::path& f) { write_module(f, "SMPLXREF.DDF", sample_xref("NAS", "0")); },
                        GdalReads::no_zone},
        LyingSampleCase{"zone 99", [](const fs::path& f) { write_module(f, "SMPLXREF.DDF", sample_xref("NAS", "99")); },
                        GdalReads::no_zone},
        LyingSampleCase{"zone ab", [](const fs::path& f) { write_module(f, "SMPLXREF.DDF", sample_xref("NAS", "ab")); },
                        GdalReads::no_zone},
        LyingSampleCase{"zone -61", [](const fs::path& f) { write_module(f, "SMPLXREF.DDF", sample_xref("NAS", "-61")); },
                        GdalReads::no_zone},
        LyingSampleCase{"scale 0", [](const fs::path& f) { write_binary_address_with_scale(f, "0"); },
                        GdalReads::a_negative_easting},
        LyingSampleCase{"scale negative", [](const fs::path& f) { write_binary_address_with_scale(f, "-1.00000000"); },
                        GdalReads::a_negative_easting},
        LyingSampleCase{"scale text", [](const fs::path& f) { write_binary_address_with_scale(f, "ab"); },
                        GdalReads::a_negative_easting}));

// The same binary address with a scale factor of 1 converts, and GDAL reads
// the DEM with every cell where GDAL reads the transfer.
TEST(GdalLyingTransfer, TheSameBinaryAddressWithScaleOneConverts) {
  REQUIRE_GDAL();
  test_support::TempDir dir;
  ASSERT_EQ(make_sample(SampleCase{lying_sample.rows, lying_sample.columns, lying_sample.seed, false}, dir.path()).exit_code,
            0);
  const fs::path folder = dir.path() / "t";
  write_binary_address_with_scale(folder, sample::real_text(1.0));
  const fs::path dem = convert("SMPL", folder, "none");
  ASSERT_FALSE(dem.empty());
  auto info = gdalinfo(dem);
  EXPECT_EQ(info.exit_code, 0) << info.err;
}

}  // namespace
