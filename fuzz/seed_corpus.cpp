#include "seed_corpus.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "ddf_writer.h"
#include "file_bytes.h"
#include "sample/sample_transfer.h"
#include "sample/sdts_module.h"
#include "swapped_modules.h"

namespace fuzz_inputs {
namespace {

using ddf_writer::units;
using sample::module_ddr;
using sample::module_record;

constexpr char FT = ddf_writer::field_terminator;
// Larger modules are left out: libFuzzer mutates small inputs much faster.
constexpr std::uintmax_t largest_conversion_seed = 65536;

struct SampleKind {
  const char* name;
  int rows;
  int columns;
  bool fill_ends;
  bool real_cells;
};

// The base transfer and a few others, in the shapes make_sample knows.
const std::vector<SampleKind>& sample_kinds() {
  static const std::vector<SampleKind> kinds = {{"base", 0, 0, false, false},
                                                {"real-cells", 11, 10, false, true},
                                                {"fill-ends", 10, 13, true, false},
                                                {"one-cell", 1, 1, false, false}};
  return kinds;
}

sample::SampleParameters parameters_of(const SampleKind& kind) {
  sample::SampleParameters params = base_transfer();
  if (kind.rows > 0) params.rows = kind.rows;
  if (kind.columns > 0) params.columns = kind.columns;
  params.fill_ends = kind.fill_ends;
  params.real_cells = kind.real_cells;
  return params;
}

// A field's bytes: text and the field terminator.
std::string ended(std::string text) {
  text += FT;
  return text;
}

struct NamedFile {
  const char* name;
  std::string bytes;
};

// Field shapes the tests' fixture and format tests build, each in a small
// file of its own.
std::vector<NamedFile> fixture_shapes() {
  const std::string i32 = ddf_writer::int32_be(500000) + ddf_writer::int32_be(4000060);
  ddf_writer::DdrOptions level3;
  level3.level = '3';
  level3.layout = {5, 6, 4};
  ddf_writer::RecordOptions wide;
  wide.layout = {5, 6, 4};
  return {
      {"binary-address.DDF",
       module_ddr("TESTRSDF.DDF", {{"RSDF", "1600;&", "Raster Definition", "MODN!RCID!OBRP", "(A,I,A)"},
                                   {"SADR", "1600;&", "Spatial Address", "X!Y", "(2B(32))"}}) +
           module_record(1, {{"RSDF", units({"RSDF", "1", "G2"})}, {"SADR", i32 + FT}})},
      {"repeated-label-groups.DDF",
       module_ddr("TESTSPDM.DDF", {{"DMSA", "1600;&", "Domain Spatial Address", "*X!Y", "(2R)"}}) +
           module_record(1, {{"DMSA", units({"1", "2", "3", "4", "5", "6"})}}) +
           module_record(2, {{"DMSA", units({"7", "8"})}})},
      {"nested-repeats.DDF",
       module_ddr("TESTNEST.DDF", {{"DATA", "1600;&", "Nested", "A!B!C!D!E", "(A(2),2(I(3),R(4)))"}}) +
           module_record(1, {{"DATA", ended("AB1231.50456-2.5")}})},
      {"wide-directory-entries.DDF",
       ddf_writer::ddr({{"0000", ddf_writer::description("0000;&", "TESTWIDE.DDF", "", "")},
                        {"0001", ddf_writer::description("0100;&", "RECORD ID", "", "")},
                        {"TEXT", ddf_writer::description("1600;&", "Text", "A!B", "(A,I)")}},
                       level3) +
           ddf_writer::data_record({{"0001", ended("1")}, {"TEXT", units({"x", "42"})}}, wide)},
      {"empty-values.DDF",
       module_ddr("TESTEMPT.DDF", {{"IDEN", "1600;&", "Identification", "MODN!RCID!TITL!DAID", "(A,I,2A)"}}) +
           module_record(1, {{"IDEN", units({"IDEN", "", "", ""})}})},
      {"records-without-reuse.DDF",
       module_ddr("TESTCEL0.DDF", {{"CELL", "1600;&", "Cell", "MODN!RCID!ROWI!COLI", "(A(4),3I(5))"},
                                   {"CVLS", "2600;&", "Cell Values", "*ELEVATION", "(B(16))"}}) +
           module_record(1, {{"CELL", ended("CEL0000010000100001")},
                             {"CVLS", ddf_writer::int16_be(10) + ddf_writer::int16_be(-32767) + FT}}) +
           module_record(2, {{"CELL", ended("CEL0000020000200001")},
                             {"CVLS", ddf_writer::int16_be(30) + ddf_writer::int16_be(40) + FT}})},
  };
}

void write_seed(const std::filesystem::path& path, const std::string& bytes) { write_bytes(path, as_bytes(bytes)); }

std::string with_selector(std::size_t module, const std::string& bytes) {
  return std::string(1, static_cast<char>(module)) + bytes;
}

// Seeds from one transfer's modules that are present and small enough;
// prefix names them.
int write_module_seeds(const std::filesystem::path& folder, const std::filesystem::path& transfer,
                       const std::string& base, const std::string& prefix) {
  int written = 0;
  for (std::size_t module = 0; module < swapped_module_codes.size(); ++module) {
    const std::filesystem::path path = transfer / sample::module_file_name(base, swapped_module_codes.at(module));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > largest_conversion_seed) continue;
    write_seed(folder / (prefix + '-' + swapped_module_codes.at(module)), with_selector(module, read_bytes(path)));
    ++written;
  }
  return written;
}

}  // namespace

void write_ddf_seeds(const std::filesystem::path& folder) {
  for (const SampleKind& kind : sample_kinds()) sample::write_sample(parameters_of(kind), folder / kind.name);
  std::filesystem::create_directories(folder / "shapes");
  for (const NamedFile& file : fixture_shapes()) write_seed(folder / "shapes" / file.name, file.bytes);
}

int write_conversion_seeds(const std::filesystem::path& folder, const std::filesystem::path& data_folder) {
  std::filesystem::create_directories(folder);
  int written = 0;
  for (const SampleKind& kind : sample_kinds()) {
    const sample::SampleParameters params = parameters_of(kind);
    const std::filesystem::path transfer = folder / ("transfer-" + std::string(kind.name));
    sample::write_sample(params, transfer);
    written += write_module_seeds(folder, transfer, params.base, kind.name);
    std::filesystem::remove_all(transfer);
  }
  // The fixture's binary spatial address in the raster definition's place.
  write_seed(folder / "binary-address-RSDF",
             with_selector(swapped_module_index("RSDF"), fixture_shapes().front().bytes));
  ++written;
  if (data_folder.empty()) return written;
  for (const char* base : {"1107", "3814"}) {
    const std::filesystem::path transfer = data_folder / "sdts-dem" / base;
    written += write_module_seeds(folder, transfer, base, std::string("real-") + base);
  }
  return written;
}

}  // namespace fuzz_inputs
