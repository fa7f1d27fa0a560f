/*
 * Writes the three modules that describe a transfer in words and codes: its identity, the meaning
 * of its cell values and the storage format of the cells. Each writer opens a ModuleFile with the
 * field descriptions, adds its records and closes the file. The values of a field are given as
 * text in the order of its labels, and their number has to match both the labels and the format.
 * The choice between integers and reals follows params.real_cells in both the domain and the
 * schema, so the two agree with the cell module.
 */
#include "description_modules.h"

#include <vector>

#include "sdts_module.h"

namespace sample {
namespace {

// The attribute type and its short form: integers, or reals as the 10-m
// transfers declare them.
struct DomainType {
  // Goes into ATYP, the word for the type.
  const char* type;
  // Goes into ADVF, the one-letter form, which is also the letter DVAL has in the field's format.
  const char* flag;
};

// Fills the ten DDOM subfields in label order. The value arrives as finished text, so the caller
// has to format it to suit the type.
void domain_record(ModuleFile& file, int number, const DomainType& type, const std::string& unit,
                   const std::string& kind, const std::string& value, const std::string& meaning) {
  file.text_record("DDOM", {"DDOM", std::to_string(number), "ELEVATION", "USGS/NMD", type.type, type.flag, unit, kind,
                            value, meaning});
}

}  // namespace

std::string sample_title(const SampleParameters& params) { return "KELVADOR SAMPLE, SEED " + std::to_string(params.seed); }

std::string sample_data_id(const SampleParameters& params) {
  // With the default parameters this gives "ROWS:: 300 COLS:: 250 SEED:: 1".
  return "ROWS:: " + std::to_string(params.rows) + " COLS:: " + std::to_string(params.columns) +
         " SEED:: " + std::to_string(params.seed);
}

void identification_module(const SampleParameters& params, const std::filesystem::path& path) {
  ModuleFile file(path, sample_module_name(params.base, "IDEN"),
                  {{"IDEN", "1600;&", "Identification",
                    "MODN!RCID!STID!STVS!DOCU!PRID!PDOC!PRVS!TITL!DAID!DAST!MPDT!DCDT", "(A,I,11A)"},
                   {"CONF", "1600;&", "Conformance", "FFYN!VGYN!GTYN!RCYN!EXSP!FTLV!CDLV!NGDM", "(4A,3I,A)"}});
  // IDEN and CONF belong to one record, so it is opened and ended by hand instead of through
  // text_record, which the single-field modules use.
  file.begin_record();
  // A fixed date, so that a seed always gives the same bytes.
  file.values("IDEN", {"IDEN", "1", "SPATIAL DATA TRANSFER STANDARD", "1998 JUNE 9", "ANSI NCITS 320-1998",
                       "SRPE: SDTS RASTER PROFILE and EXTENSIONS", "Federal Geographic Data Committee FGDC-STD-002.5",
                       "1998", sample_title(params), sample_data_id(params), "DEM", "2024", "20240615"});
  file.values("CONF", {"N", "N", "N", "Y", "1", "4", "0", "N"});
  file.end_record();
  file.close();
}

void domain_module(const SampleParameters& params, const Terrain& terrain, const std::filesystem::path& path) {
  const bool real = params.real_cells;
  // Only DVAL, the ninth subfield, changes between the two formats: six A subfields stand before
  // it and one after it.
  ModuleFile file(path, sample_module_name(params.base, "DDOM"),
                  {{"DDOM", "1600;&", "Data Dictionary/Domain", "MODN!RCID!ATLB!AUTH!ATYP!ADVF!ADMU!RAVA!DVAL!DVDF",
                    real ? "(A,I,6A,R,A)" : "(A,I,6A,I,A)"}});
  const DomainType type = real ? DomainType{"REAL", "R"} : DomainType{"INTEGER", "I"};
  std::string lowest;
  std::string highest;
  if (real) {
    const RealRange range = real_elevation_range(terrain);
    lowest = real_text(range.min);
    highest = real_text(range.max);
  } else {
    const ElevationRange range = elevation_range(terrain);
    lowest = std::to_string(range.min);
    highest = std::to_string(range.max);
  }
  // The void and fill codes are integers, but with real cells they must be written as reals too,
  // because DVAL then has format R in all four records.
  auto code = [real](int value) { return real ? real_text(value) : std::to_string(value); };
  domain_record(file, 1, type, "", "VALUE", code(void_value), "Void area in DEM");
  domain_record(file, 2, type, "", "VALUE", code(fill_value), "Fill Value used to make the DEM a rectangle");
  domain_record(file, 3, type, "METERS", "MIN", lowest, "Minimum elevation of the DEM");
  domain_record(file, 4, type, "METERS", "MAX", highest, "Maximum elevation of the DEM");
  file.close();
}

void schema_module(const SampleParameters& params, const std::filesystem::path& path) {
  ModuleFile file(path, sample_module_name(params.base, "DDSH"),
                  {{"DDSH", "1600;&", "Data Dictionary/Schema", "MODN!RCID!NAME!TYPE!ATLB!AUTH!FMT!UNIT!PREC",
                    "(A,I,6A,R)"}});
  // Has to match the CVLS format in cell_module: B(32) for BFP32, B(16) for BI16.
  const char* format = params.real_cells ? "BFP32" : "BI16";
  file.text_record("DDSH", {"DDSH", "1", cell_module_code, "CELL", "ELEVATION", "USGS/NMD", format, "METERS",
                            real_text(1.0)});
  file.close();
}

}  // namespace sample
