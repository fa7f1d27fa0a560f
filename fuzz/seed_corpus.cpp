/*
 * Writes starting inputs for the fuzz targets: whole ISO 8211 files for one kind, and single
 * modules led by a selector byte for the other. Both draw on the same table of sample transfers
 * and the same hand-built field shapes. For conversion seeds, transfers and shapes are first
 * written to subfolders, read back as bytes and then removed, so that these working files are not
 * left among the seeds.
 */
#include "fuzz/seed_corpus.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "fuzz/swapped_modules.h"
#include "iso8211/ddf.h"
#include "sample/big_endian.h"
#include "sample/sample_transfer.h"
#include "sample/sdts_module.h"
#include "support/file_bytes.h"

using namespace kelvador::iso8211;

namespace fuzz_inputs {
namespace {

using sample::ModuleFile;

// Larger modules are left out: libFuzzer mutates small inputs much faster.
constexpr std::uintmax_t largest_conversion_seed = 65536;

// A row or column count of 0 keeps the base transfer's own count, while the two flags replace the
// base's settings either way.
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

// The seed of a binary spatial address, which also stands in for the
// raster definition of a conversion.
constexpr const char* binary_address_seed = "binary-address.DDF";

// A level-3 file whose directory entries are wider than they need be.
void write_wide_entries(const std::filesystem::path& path) {
  std::int32_t level = 3;
  std::string inline_code_ext = "E";
  std::string char_set = " ! ";
  std::FILE* stream = nullptr;
  DdfStreamGuard guard(stream);
  // The widths are digits in a directory entry: 5 digits state lengths up to 99999 and 6 state
  // positions up to 999999, far beyond this tiny file. The record leader below is given the same
  // widths as this layout.
  DdfDdrLayout layout;
  layout.version = '1';
  layout.length_size = 5;
  layout.position_size = 6;
  DdfRecordLeader leader;
  leader.length_size = 5;
  leader.position_size = 6;
  // The calls follow the order of the file, and the chain stops at the first one that fails. The
  // close is part of the test, so a file that could not be finished is not taken as written.
  const bool written =
      ddf_open(path.string(), 'W', level, inline_code_ext, char_set, stream) == 1 &&
      ddf_write_ddr(stream, layout,
                    {{"0000", "0000;&", "TESTWIDE.DDF", "", ""},
                     {"0001", "0100;&", "RECORD ID", "", ""},
                     {"TEXT", "1600;&", "Text", "A!B", "(A,I)"}}) == 1 &&
      ddf_begin_record(stream, leader) == 1 && ddf_write_subfield(stream, "0001", "1", 1) == 1 &&
      ddf_write_subfield(stream, "TEXT", "x", 1) == 1 && ddf_write_subfield(stream, "TEXT", "42", 2) == 1 &&
      ddf_end_record(stream) == 1 && guard.close() == 1;
  if (!written) throw std::runtime_error("cannot write " + path.string());
}

// Field shapes the tests' fixture and format tests build, each in a small
// file of its own.
void write_fixture_shapes(const std::filesystem::path& folder) {
  ModuleFile address(folder / binary_address_seed, "TESTRSDF.DDF",
                     {{"RSDF", "1600;&", "Raster Definition", "MODN!RCID!OBRP", "(A,I,A)"},
                      {"SADR", "1600;&", "Spatial Address", "X!Y", "(2B(32))"}});
  address.begin_record();
  address.values("RSDF", {"RSDF", "1", "G2"});
  // The format (2B(32)) takes two 32-bit binary values, so these are raw bytes and not digits:
  // 500000 is 00 07 A1 20. Such bytes can include zeros, which text fields would not show.
  address.values("SADR", {big_endian::int32(500000), big_endian::int32(4000060)});
  address.end_record();
  address.close();

  ModuleFile groups(folder / "repeated-label-groups.DDF", "TESTSPDM.DDF",
                    {{"DMSA", "1600;&", "Domain Spatial Address", "*X!Y", "(2R)"}});
  // The star in "*X!Y" lets the pair of labels repeat within one field, so six values make three
  // X, Y pairs; the next record holds a single pair.
  groups.text_record("DMSA", {"1", "2", "3", "4", "5", "6"});
  groups.text_record("DMSA", {"7", "8"});
  groups.close();

  ModuleFile nested(folder / "nested-repeats.DDF", "TESTNEST.DDF",
                    {{"DATA", "1600;&", "Nested", "A!B!C!D!E", "(A(2),2(I(3),R(4)))"}});
  // The format unfolds to A(2), I(3), R(4), I(3), R(4), one for each label from A to E, and each
  // value has exactly the width its format asks for.
  nested.text_record("DATA", {"AB", "123", "1.50", "456", "-2.5"});
  nested.close();

  write_wide_entries(folder / "wide-directory-entries.DDF");

  ModuleFile empty(folder / "empty-values.DDF", "TESTEMPT.DDF",
                   {{"IDEN", "1600;&", "Identification", "MODN!RCID!TITL!DAID", "(A,I,2A)"}});
  // Only MODN has a value; the integer and both texts after it are empty, so a reader meets fields
  // with nothing between their delimiters.
  empty.text_record("IDEN", {"IDEN", "", "", ""});
  empty.close();

  ModuleFile cells(folder / "records-without-reuse.DDF", "TESTCEL0.DDF",
                   {{"CELL", "1600;&", "Cell", "MODN!RCID!ROWI!COLI", "(A(4),3I(5))"},
                    {"CVLS", "2600;&", "Cell Values", "*ELEVATION", "(B(16))"}});
  // Each row makes a record with fixed-width CELL values, 4 + 3 * 5 = 19 characters, and two
  // 16-bit elevations. The row text serves as both RCID and ROWI.
  for (const auto& [row, first, second] : {std::tuple{"00001", 10, -32767}, std::tuple{"00002", 30, 40}}) {
    cells.begin_record();
    cells.values("CELL", {"CEL0", row, row, "00001"});
    cells.values("CVLS", {big_endian::int16(first), big_endian::int16(second)});
    cells.end_record();
  }
  cells.close();
}

void write_seed(const std::filesystem::path& path, const std::string& bytes) { test_support::write_file(path, bytes); }

// Puts the module's index in front as one raw byte, the place convert_input reads its selector
// from. Index 3 gives the byte 03, and the module's own bytes start at the second position.
std::string with_selector(std::size_t module, const std::string& bytes) {
  return std::string(1, static_cast<char>(module)) + bytes;
}

// Seeds from one transfer's modules that are present and small enough;
// prefix names them.
int write_module_seeds(const std::filesystem::path& folder, const std::filesystem::path& transfer,
                       const std::string& base, const std::string& prefix) {
  int written = 0;
  for (std::size_t module = 0; module < swapped_module_codes.size(); ++module) {
    const std::filesystem::path path = transfer / sample::sample_module_name(base, swapped_module_codes.at(module));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A module that is absent sets the error and is skipped, as a transfer need not have them all.
    // The limit is inclusive: 65536 bytes pass, 65537 do not.
    if (error || size > largest_conversion_seed) continue;
    write_seed(folder / (prefix + '-' + swapped_module_codes.at(module)),
               with_selector(module, test_support::read_existing_file(path)));
    ++written;
  }
  return written;
}

}  // namespace

void write_ddf_seeds(const std::filesystem::path& folder) {
  // The kinds share one base name, so their module files would have the same names; a folder for
  // each keeps them apart.
  for (const SampleKind& kind : sample_kinds()) sample::write_sample(parameters_of(kind), folder / kind.name);
  std::filesystem::create_directories(folder / "shapes");
  write_fixture_shapes(folder / "shapes");
}

int write_conversion_seeds(const std::filesystem::path& folder, const std::filesystem::path& data_folder) {
  std::filesystem::create_directories(folder);
  int written = 0;
  for (const SampleKind& kind : sample_kinds()) {
    const sample::SampleParameters params = parameters_of(kind);
    const std::filesystem::path transfer = folder / ("transfer-" + std::string(kind.name));
    sample::write_sample(params, transfer);
    // The kind's name goes into the seed names, so that modules with the same code from different
    // transfers do not overwrite each other.
    written += write_module_seeds(folder, transfer, params.base, kind.name);
    std::filesystem::remove_all(transfer);
  }
  // The fixture's binary spatial address in the raster definition's place.
  const std::filesystem::path shapes = folder / "shapes";
  std::filesystem::create_directories(shapes);
  write_fixture_shapes(shapes);
  write_seed(folder / "binary-address-RSDF",
             with_selector(swapped_module_index("RSDF"),
                           test_support::read_existing_file(shapes / binary_address_seed)));
  std::filesystem::remove_all(shapes);
  ++written;
  if (data_folder.empty()) return written;
  // Here the base name is also the transfer's folder name. A transfer that isn't in the data
  // folder adds nothing to the count, since its modules are skipped one by one.
  for (const char* base : {"1107", "3814"}) {
    const std::filesystem::path transfer = data_folder / "sdts-dem" / base;
    written += write_module_seeds(folder, transfer, base, std::string("real-") + base);
  }
  return written;
}

}  // namespace fuzz_inputs
