/*
 * Turns a Transfer into module files, runs the program on them and gathers what it left behind.
 * Each module has a builder that pairs field descriptions with records and hands both to
 * module_file, which writes a temporary file and returns its bytes. module_bytes picks the builder
 * and applies the replaced and appended bytes, while write_transfer leaves out the dropped
 * modules. convert joins these steps to a run in a fresh folder. The functions after it take DEM
 * output apart or build the texts a test expects, and those defaults have to follow the defaults
 * of Transfer.
 */
#include "support/kelvador_fixture.h"

#include <cstdio>

#include "sample/sdts_module.h"

namespace kelvador_fixture {
namespace {

using ddf_writer::Field;

// The spelling of the tests' modules besides their values: the record
// identifier spelt right, and leaders that say less than USGS ones.
sample::ModuleStyle fixture_style() {
  sample::ModuleStyle style;
  style.inline_code_ext = "E";
  style.char_set = " ! ";
  style.record_id_name = "DDF RECORD IDENTIFIER";
  style.record_reserved = "     ";
  return style;
}

// Keeps only the (label, value) pairs whose value is not empty.
struct Units {
  // The two lists stay parallel because add extends both or neither. Labels, format count and data
  // therefore still agree when a subfield is left out.
  std::vector<std::string> labels;
  std::vector<std::string> values;
  void add(const std::string& label, const std::string& value) {
    if (value.empty()) return;
    labels.push_back(label);
    values.push_back(value);
  }
  std::string label_text() const {
    std::string text;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (i > 0) text += '!';
      text += labels[i];
    }
    return text;
  }
  // All eight IREF subfields give "(8A)"; with an empty xhrs the count drops and the text is
  // "(7A)".
  std::string format_text() const {
    std::string text = "(";
    text += std::to_string(labels.size());
    text += "A)";
    return text;
  }
};

std::string iden(const Transfer& t) {
  const std::vector<ModuleField> fields = {{"IDEN", "Identification", "MODN!RCID!TITL!DAID!DCDT", "(A,I,3A)"}};
  return module_file(transfer_module_name(t, "IDEN"), fields,
                     {{text_field("IDEN", {"IDEN", "1", t.title, t.data_id, t.date})}});
}

std::string ddom(const Transfer& t) {
  const std::vector<ModuleField> fields = {{"DDOM", "Data Dictionary/Domain", "MODN!RCID!ATLB!DVAL", "(A,I,2A)"}};
  std::vector<std::vector<Field>> records;
  // The record identifier comes from the entry and is not counted here, so a test can repeat or
  // skip one. The default domain gives four records.
  for (const TextPair& entry : t.domain) records.push_back({text_field("DDOM", {"DDOM", entry.first, "ELEVATION", entry.second})});
  return module_file(transfer_module_name(t, "DDOM"), fields, records);
}

std::string iref(const Transfer& t) {
  Units units;
  units.add("MODN", "IREF");
  units.add("RCID", "1");
  units.add("SFAX", t.sfax);
  units.add("SFAY", t.sfay);
  units.add("XORG", t.xorg);
  units.add("YORG", t.yorg);
  units.add("XHRS", t.xhrs);
  units.add("YHRS", t.yhrs);
  const std::vector<ModuleField> fields = {{"IREF", "Internal Spatial Reference", units.label_text(), units.format_text()}};
  return module_file(transfer_module_name(t, "IREF"), fields, {{text_field("IREF", units.values)}});
}

std::string xref(const Transfer& t) {
  Units units;
  units.add("MODN", "XREF");
  units.add("RCID", "1");
  units.add("RSNM", t.rsnm);
  units.add("HDAT", t.hdat);
  units.add("ZONE", t.zone);
  std::vector<ModuleField> fields = {{"XREF", "External Spatial Reference", units.label_text(), units.format_text()}};
  std::vector<Field> record = {text_field("XREF", units.values)};
  // The description and the data of VATT are added together, so the module never describes the
  // field without holding it.
  if (!t.vdat.empty()) {
    fields.push_back({"VATT", "Vertical Attributes", "VDAT!VEM", "(2A)"});
    record.push_back(text_field("VATT", {t.vdat, "CELL"}));
  }
  return module_file(transfer_module_name(t, "XREF"), fields, {record});
}

std::string rsdf(const Transfer& t) {
  std::vector<ModuleField> fields = {{"RSDF", "Raster Definition", "MODN!RCID!OBRP", "(A,I,A)"}};
  std::vector<Field> record = {text_field("RSDF", {"RSDF", "1", "G2"})};
  if (t.has_sadr) {
    if (t.binary_address) {
      fields.push_back({"SADR", "Spatial Address", t.sadr_labels, "(2B(32))"});
      // Binary values have a fixed width and are joined without separators, so the field
      // terminator is added by hand; text_field brings its own.
      record.push_back({"SADR", ddf_writer::int32_be(t.binary_x) + ddf_writer::int32_be(t.binary_y) +
                                    ddf_writer::field_terminator});
    } else {
      fields.push_back({"SADR", "Spatial Address", t.sadr_labels, "(2R)"});
      record.push_back(text_field("SADR", {t.character_address.first, t.character_address.second}));
    }
  }
  return module_file(transfer_module_name(t, "RSDF"), fields, {record});
}

std::string spdm(const Transfer& t) {
  const std::vector<ModuleField> fields = {{"SPDM", "Spatial Domain", "MODN!RCID!DTYP", "(A,I,A)"},
                                         {"DMSA", "Domain Spatial Address", t.dmsa_labels, "(2R)"}};
  std::vector<std::vector<Field>> records;
  for (const std::vector<TextPair>& points : t.domain_records) {
    std::vector<std::string> values;
    // The points are laid flat as x, y, x, y, so the four default points become the texts 1 to 8
    // in one field.
    for (const TextPair& point : points) {
      values.push_back(point.first);
      values.push_back(point.second);
    }
    // The size is read before the record is added, so the first record is numbered 1.
    records.push_back({text_field("SPDM", {"SPDM", std::to_string(records.size() + 1), "RING"}),
                       text_field("DMSA", values)});
  }
  return module_file(transfer_module_name(t, "SPDM"), fields, records);
}

std::string ldef(const Transfer& t) {
  // A real_cells that is not empty wins over cells. row_values and cell_module make the same test,
  // and the three must stay in step or the layer size would describe the wrong grid.
  const bool real = !t.real_cells.empty();
  const std::size_t rows = real ? t.real_cells.size() : t.cells.size();
  // The width is that of the first row only. Rows of other lengths are still written whole, so
  // such a grid disagrees with NCOL.
  const std::size_t columns = real ? t.real_cells.front().size() : t.cells.empty() ? 0 : t.cells.front().size();
  // A given text goes in unchanged, even if it is no number or contradicts the cells; the default
  // grid gives "2" for both counts.
  const std::string nrow = t.nrow.empty() ? std::to_string(rows) : t.nrow;
  const std::string ncol = t.ncol.empty() ? std::to_string(columns) : t.ncol;
  const std::vector<ModuleField> fields = {{"LDEF", "Layer Definition", "MODN!RCID!CMNM!NROW!NCOL", "(A,I,A,2I)"}};
  return module_file(transfer_module_name(t, "LDEF"), fields,
                     {{text_field("LDEF", {"LDEF", "1", "CE" + t.cell_id, nrow, ncol})}});
}

// The cell values of one row as the module holds them.
std::string row_values(const Transfer& t, std::size_t row) {
  // The row must exist in the chosen grid, as the index is not checked. Values follow one another
  // without separators, 16-bit integers or 32-bit reals, and one terminator ends the row.
  std::string values;
  if (t.real_cells.empty()) {
    for (int value : t.cells[row]) values += ddf_writer::int16_be(value);
  } else {
    for (float value : t.real_cells[row]) values += ddf_writer::float32_be(value);
  }
  return values + ddf_writer::field_terminator;
}

std::string cell_module(const Transfer& t) {
  const bool real = !t.real_cells.empty();
  // With real cells the format is fixed and cell_format is ignored.
  const std::vector<ModuleField> fields = {{"CELL", "Cell", "MODN!RCID!ROWI!COLI", "(A(4),3I(5))"},
                                         {"CVLS", "Cell Values", t.cell_labels, real ? "(B(32))" : t.cell_format}};
  std::vector<std::vector<Field>> records;
  const std::size_t rows = real ? t.real_cells.size() : t.cells.size();
  for (std::size_t row = 0; row < rows; ++row) {
    char cell_field[64];
    // The widths match the format (A(4),3I(5)), which needs no separators. Row 0 gives
    // CEL0000010000100001: the name, then record number 1, row 1 and column 1. The column stays 1
    // because a record holds a whole row.
    std::snprintf(cell_field, sizeof cell_field, "CEL0%05d%05d%05d", static_cast<int>(row % 100000 + 1),
                  static_cast<int>(row % 100000 + 1), 1);
    records.push_back({{"CELL", std::string(cell_field) + ddf_writer::field_terminator}, {"CVLS", row_values(t, row)}});
  }
  // Only the cell module passes the reuse choice on; the other builders take the default, false.
  return module_file(transfer_module_name(t, "CELL"), fields, records, t.reuse_leader);
}

}  // namespace

Field text_field(const std::string& tag, const std::vector<std::string>& values) {
  return {tag, ddf_writer::units(values)};
}

std::string module_file(const std::string& file_name, const std::vector<ModuleField>& fields,
                        const std::vector<std::vector<Field>>& records, bool reuse_leader) {
  std::vector<sample::FieldShape> shapes;
  shapes.reserve(fields.size());
  for (const ModuleField& field : fields) shapes.push_back({field.tag, "1600;&", field.name, field.labels, field.formats});
  const test_support::TempDir folder("kelvador-module");
  const std::filesystem::path path = folder.path() / "module.ddf";
  sample::ModuleFile file(path, file_name, shapes, fixture_style());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The record numbers have seven digits, so that records that reuse a
    // leader keep one length.
    file.begin_record(reuse_leader && i == 0 ? 'R' : 'D');
    for (const Field& field : records[i]) file.field(field.tag, field.data);
    file.end_record();
  }
  // The bytes returned come from disk, so the file has to be closed before it is read back.
  file.close();
  return test_support::read_existing_file(path);
}

std::string transfer_module_name(const Transfer& transfer, const std::string& code) {
  // The defaults give TESTCEL0.DDF here, and TESTIDEN.DDF for the code IDEN. LDEF names the cell
  // module by the same "CE" and cell_id.
  if (code == "CELL") return transfer.base + "CE" + transfer.cell_id + ".DDF";
  return transfer.base + code + ".DDF";
}

std::string module_bytes(const Transfer& transfer, const std::string& code) {
  // Replacement bytes are returned as they are, so appended bytes for the same code have no
  // effect. An unknown code builds nothing and yields just its appended bytes, if there are any.
  if (auto replaced = transfer.replaced.find(code); replaced != transfer.replaced.end()) return replaced->second;
  std::string bytes;
  if (code == "IDEN") bytes = iden(transfer);
  if (code == "DDOM") bytes = ddom(transfer);
  if (code == "IREF") bytes = iref(transfer);
  if (code == "XREF") bytes = xref(transfer);
  if (code == "RSDF") bytes = rsdf(transfer);
  if (code == "SPDM") bytes = spdm(transfer);
  if (code == "LDEF") bytes = ldef(transfer);
  if (code == "CELL") bytes = cell_module(transfer);
  if (auto appended = transfer.appended.find(code); appended != transfer.appended.end()) bytes += appended->second;
  return bytes;
}

void write_transfer(const Transfer& transfer, const std::filesystem::path& dir) {
  for (const char* code : {"IDEN", "DDOM", "IREF", "XREF", "RSDF", "SPDM", "LDEF", "CELL"}) {
    if (transfer.dropped.count(code) != 0) continue;
    test_support::write_file(dir / transfer_module_name(transfer, code), module_bytes(transfer, code));
  }
}

test_support::RunOptions with_fault(const std::string& fault) {
  test_support::RunOptions options;
  // LD_PRELOAD has the dynamic loader take the library's functions ahead of the C library's; the
  // second variable tells it which fault to cause.
  options.environment = {std::string("LD_PRELOAD=") + KELVADOR_FAULTS_LIBRARY, "KELVADOR_FAULT=" + fault};
  return options;
}

test_support::RunResult run_kelvador(const std::filesystem::path& dir, const std::vector<std::string>& arguments,
                                     const test_support::RunOptions& options) {
  std::vector<std::string> argv = {(test_support::binary_dir() / "kelvador").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return test_support::run(argv, dir, options);
}

test_support::RunResult run_kelvador(const std::filesystem::path& dir, const std::vector<std::string>& arguments,
                                     const std::string& input, long fsize_limit) {
  test_support::RunOptions options;
  options.input = input;
  options.fsize_limit = fsize_limit;
  return run_kelvador(dir, arguments, options);
}

test_support::RunResult run_make_sample(const std::filesystem::path& dir, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {(test_support::binary_dir() / "make_sample").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return test_support::run(argv, dir);
}

Converted convert(const Transfer& transfer, const std::vector<std::string>& arguments) {
  test_support::TempDir dir;
  write_transfer(transfer, dir.path());
  Converted converted;
  converted.result = run_kelvador(dir.path(), arguments);
  converted.console = without_banner(converted.result.out);
  // A missing file reads as "", so a failed run gives an empty dem and no records instead of an
  // exception. The name is fixed, so arguments should keep "out" as the output for these members
  // to be filled.
  converted.dem = test_support::read_file(dir.path() / "out.dem");
  converted.records = dem_records(converted.dem);
  converted.store = test_support::read_file(dir.path() / "random.fil");
  // The transfer's own modules are the .DDF names, so what remains was left by the run.
  for (const std::string& name : test_support::file_names(dir.path()))
    if (!name.ends_with(".DDF")) converted.files.push_back(name);
  return converted;
}

std::string without_banner(const std::string& out) {
  // The banner is one line naming the program and its version.
  const std::string start = "kelvador ";
  // EXPECT_EQ records a failure but lets the function go on. An output shorter than the prefix is
  // compared as it is.
  EXPECT_EQ(out.substr(0, start.size()), start) << "no banner at the start of:\n" << out;
  const std::size_t line_end = out.find('\n');
  return line_end == std::string::npos ? "" : out.substr(line_end + 1);
}

bool no_temporary_dem(const std::filesystem::path& folder) {
  for (const std::string& name : test_support::file_names(folder))
    if (name.starts_with(".kelvador-")) return false;
  return true;
}

std::string store_advice(const std::filesystem::path& folder) {
  // canonical resolves symbolic links and throws when the folder does not exist, so this has to be
  // called while the folder is still there.
  return "the cell store random.fil is made in the current folder (" + std::filesystem::canonical(folder).string() +
         "): run kelvador from another folder, one you can write in (BASE and OUTPUT may be paths)";
}

std::string dem_record(const std::string& text) {
  std::string record = text;
  // A longer text is not cut, so it gives an oversized record that fails the comparison.
  if (record.size() < 1024) record.append(1024 - record.size(), ' ');
  return record + "\r\n";
}

std::vector<std::string> dem_records(const std::string& dem) {
  std::vector<std::string> records;
  // No framing is checked here. 2062 bytes give two full records and one of 10, and an empty file
  // gives none.
  for (std::size_t pos = 0; pos < dem.size(); pos += 1026) records.push_back(dem.substr(pos, 1026));
  return records;
}

std::string record_text(const std::string& record) {
  std::string text = record;
  // CR LF goes first, because the padding blanks stand before it and could not be reached
  // otherwise.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Eight reals of 24 characters each, 192 in all, equal to the default domain points in order.
const std::string default_corners =
    "  1.000000000000000e+000  2.000000000000000e+000  3.000000000000000e+000  4.000000000000000e+000"
    "  5.000000000000000e+000  6.000000000000000e+000  7.000000000000000e+000  8.000000000000000e+000";

std::string header_tail(int void_flag, const std::string& vertical, const std::string& horizontal, int percent) {
  char text[64];
  // The widths add up to 36, which fills columns 865 to 900. They are minimums, so a longer value
  // would shift what follows it.
  std::snprintf(text, sizeof text, "%22s%2d%2s%2s%4s%4d", "", void_flag, vertical.c_str(), horizontal.c_str(), "",
                percent);
  return text;
}

// Built at program start, so initializers of globals in other source files cannot rely on it being
// ready.
const std::string default_tail = header_tail(2, "", "1", 25);

std::string default_header_text(const std::string& title, int columns, const std::string& corners,
                                const std::string& tail) {
  std::string text = title;
  // Pads a short title and cuts a long one, so that later columns keep their places: 144 here, 168
  // after the four integers, 528 after the fifteen zeros.
  text.resize(144, ' ');
  text += "     1     1     1    16";
  for (int i = 0; i < 15; ++i) text += "  0.000000000000000e+000";
  text += "     2     2     4";
  text += corners;
  // The minimum 100 and maximum 2000 come from the last two default domain entries, not from the
  // cells. The next line holds the cell sizes, 30 and 30, and a 1.
  text += "  1.000000000000000e+002  2.000000000000000e+003  0.000000000000000e+000     0";
  text += "3.00000e+0013.00000e+0011.00000e+000";
  char counts[32];
  std::snprintf(counts, sizeof counts, "%6d%6d", 1, columns);
  // The counts end at column 864, where the tail takes over. The text is not padded to 1024, so
  // compare it with record_text or pass it through dem_record.
  return text + counts + tail;
}

std::string default_summary(int rows, int columns) {
  // The title line joins title and data_id with two blanks. The blanks before some line ends are
  // part of the expected text and must stay.
  return "Summary of SDTS/DEM Data Files\n"
         "title = TEST QUAD  TEST DATA \n"
         "date = 19980401 \n"
         "Range:  max= 2000, min= 100, void= -32767, fill= -32766\n"
         "cell width:              30.000000\n"
         "cell height:             30.000000\n"
         "projection:              UTM\n"
         "zone:                    16\n"
         "Total rows = " +
         std::to_string(rows) + ", total columns= " + std::to_string(columns) + " \n";
}

}  // namespace kelvador_fixture
