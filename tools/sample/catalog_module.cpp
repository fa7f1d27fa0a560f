/*
 * Keeps the one list of modules that make up a sample transfer and writes it out as a catalog, one
 * record per entry. The catalog lists itself as well. write_sample loops over the same list to
 * decide which files to make, so an entry added here also needs a branch in write_module.
 */
#include "catalog_module.h"

#include "sdts_module.h"

namespace sample {

const std::vector<CatalogEntry>& catalog_entries() {
  static const std::vector<CatalogEntry> entries{
      {"IDEN", "Identification"},         {"IREF", "Internal Spatial Reference"},
      {"XREF", "External Spatial Reference"}, {"DDSH", "Data Dictionary/Schema"},
      {"DDOM", "Data Dictionary/Domain"}, {"RSDF", "Raster Definition"},
      {"LDEF", "Layer Definition"},       {"CATD", "Catalog/Directory"},
      {"SPDM", "Spatial Domain"},         {cell_module_code, "Cell"}};
  return entries;
}

void catalog_module(const SampleParameters& params, const std::filesystem::path& path) {
  ModuleFile file(path, sample_module_name(params.base, "CATD"),
                  {{"CATD", "1600;&", "Catalog/Directory", "MODN!RCID!NAME!TYPE!FILE!EXTR!MVER", "(A,I,5A)"}});
  int number = 0;
  for (const CatalogEntry& entry : catalog_entries()) {
    ++number;
    // RCID counts from 1 in list order: IDEN gets 1 and the cell module, last in the list, gets
    // 10.
    file.text_record("CATD", {"CATD", std::to_string(number), entry.code, entry.type,
                              sample_module_name(params.base, entry.code), "N", "1"});
  }
  file.close();
}

}  // namespace sample
