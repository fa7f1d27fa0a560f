// kelvador_fixture.h: small SDTS raster transfers written by the tests, and
// helpers to run build/kelvador on them and look at what it wrote.
#ifndef KELVADOR_TESTS_SUPPORT_KELVADOR_FIXTURE_H
#define KELVADOR_TESTS_SUPPORT_KELVADOR_FIXTURE_H

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/ddf_writer.h"
#include "support/test_support.h"

namespace kelvador_fixture {

// An x, y pair as the texts of a character-format address.
using TextPair = std::pair<std::string, std::string>;

// The field of a module: tag, name, labels and formats of its description.
struct ModuleField {
  std::string tag;
  std::string name;
  std::string labels;
  std::string formats;
};

// Every value a test may want to choose. The defaults make a complete
// 2-row, 2-column transfer of 30 m cells.
struct Transfer {
  std::string base = "TEST";
  std::string cell_id = "L0";

  // IDEN
  std::string title = "TEST QUAD";
  std::string data_id = "TEST DATA";
  std::string date = "19980401";

  // DDOM: (RCID, DVAL) per record.
  std::vector<TextPair> domain = {{"1", "-32767"}, {"2", "-32766"}, {"3", "100"}, {"4", "2000"}};

  // IREF; an empty text leaves the subfield out of the module.
  std::string sfax = "1.00000000";
  std::string sfay = "1.00000000";
  std::string xorg = "0.00000000";
  std::string yorg = "0.00000000";
  std::string xhrs = "30.00000000";
  std::string yhrs = "30.00000000";

  // XREF; an empty RSNM or HDAT leaves the subfield out, an empty VDAT
  // the whole VATT field.
  std::string rsnm = "UTM";
  std::string hdat = "NAS";
  std::string zone = "16";
  std::string vdat;

  // RSDF: the spatial address, binary 32-bit (the corner) or character
  // reals (the centre of the top-left cell). The default binary address
  // puts the raster corner at 500000, 4000060.
  bool binary_address = true;
  long binary_x = 500000;
  long binary_y = 4000060;
  TextPair character_address = {"500015.00000000", "4000045.00000000"};
  std::string sadr_labels = "X!Y";
  bool has_sadr = true;

  // SPDM: one record per entry, each a list of domain points.
  std::vector<std::vector<TextPair>> domain_records = {{{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}}};
  std::string dmsa_labels = "X!Y";

  // LDEF; empty texts take the size of cells.
  std::string nrow;
  std::string ncol;

  // Cell module: the rows north to south, each a list of column values.
  std::vector<std::vector<int>> cells = {{10, 20}, {30, -32767}};
  std::string cell_format = "(B(16))";
  std::string cell_labels = "*ELEVATION";
  // When not empty, the cells instead: 32-bit reals in a (B(32)) field.
  std::vector<std::vector<float>> real_cells;
  bool reuse_leader = true;

  // Modules left out ("IDEN", ..., "LDEF", or "CELL" for the cell module),
  // written with other bytes, or followed by extra bytes.
  std::set<std::string> dropped;
  std::map<std::string, std::string> replaced;
  std::map<std::string, std::string> appended;
};

// A module file: a level-2 DDR describing 0000, 0001 and fields, then the
// records (each a list of fields after 0001, which holds the record number).
// With reuse_leader the first record announces leader reuse and the others
// are bare field areas.
std::string module_file(const std::string& file_name, const std::vector<ModuleField>& fields,
                        const std::vector<std::vector<ddf_writer::Field>>& records, bool reuse_leader = false);

// The file name of a module ("CELL" for the cell module).
std::string transfer_module_name(const Transfer& transfer, const std::string& code);

// The bytes of a module as the transfer describes it.
std::string module_bytes(const Transfer& transfer, const std::string& code);

// Writes every module of the transfer into dir.
void write_transfer(const Transfer& transfer, const std::filesystem::path& dir);

// A field of text units (ended by a field terminator).
ddf_writer::Field text_field(const std::string& tag, const std::vector<std::string>& values);

// Run options that preload the fault library (tests/fault_injection) with
// KELVADOR_FAULT=fault.
test_support::RunOptions with_fault(const std::string& fault);

// Runs build/kelvador in dir.
test_support::RunResult run_kelvador(const std::filesystem::path& dir, const std::vector<std::string>& arguments,
                                     const std::string& input = "", long fsize_limit = 0);
test_support::RunResult run_kelvador(const std::filesystem::path& dir, const std::vector<std::string>& arguments,
                                     const test_support::RunOptions& options);

// Runs build/make_sample in dir.
test_support::RunResult run_make_sample(const std::filesystem::path& dir, const std::vector<std::string>& arguments);

// What a run in a fresh folder gave: the console without the banner, the
// DEM file whole and as records, the cell store, and the names of the
// files the folder held afterwards besides the transfer's.
struct Converted {
  test_support::RunResult result;
  std::string console;
  std::string dem;
  std::vector<std::string> records;
  std::string store;
  std::vector<std::string> files;
};

// Writes the transfer into a fresh folder and converts it there.
Converted convert(const Transfer& transfer, const std::vector<std::string>& arguments = {"TEST", "out", "L0"});

// Standard output without the banner line(s); fails the test when the
// output does not start with the banner.
std::string without_banner(const std::string& out);

// True when folder holds no temporary DEM (no name starting ".kelvador-").
bool no_temporary_dem(const std::filesystem::path& folder);

// What a reason about random.fil adds for a run in folder: where the cell
// store is made, and how to have it made elsewhere.
std::string store_advice(const std::filesystem::path& folder);

// Text as a framed DEM record: padded with blanks to 1024, then CR LF.
std::string dem_record(const std::string& text);

// The records of a DEM file (1026 bytes each; a shorter tail as it is).
std::vector<std::string> dem_records(const std::string& dem);

// A record's text without its trailing blanks and CR LF.
std::string record_text(const std::string& record);

// The eight corner reals of the default transfer's header: 1 to 8.
extern const std::string default_corners;

// Columns 865 to 900 of a header: blanks, then the void flag, the vertical
// and horizontal datum codes (blank when empty), blanks and the percent void.
std::string header_tail(int void_flag, const std::string& vertical, const std::string& horizontal, int percent);

// The default transfer's tail: one of four cells void, NAD27, no vertical datum.
extern const std::string default_tail;

// The expected header record text of the default transfer, with the given
// title, column count, corner reals and columns from 865 on.
std::string default_header_text(const std::string& title, int columns, const std::string& corners = default_corners,
                                const std::string& tail = default_tail);

// The console text from "Summary" to "Total rows" for the default transfer
// with the given row and column counts.
std::string default_summary(int rows, int columns);

}  // namespace kelvador_fixture

#endif
