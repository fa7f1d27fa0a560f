// catalog_module.h: the catalog (CATD) through which other SDTS readers find
// the modules of a sample transfer.
#ifndef KELVADOR_TOOLS_SAMPLE_CATALOG_MODULE_H
#define KELVADOR_TOOLS_SAMPLE_CATALOG_MODULE_H

#include <filesystem>
#include <string>
#include <vector>

#include "sample_parameters.h"

namespace sample {

struct CatalogEntry {
  std::string code;  // module code, e.g. "IDEN"
  std::string type;  // what the module is, e.g. "Identification"
};

// Every module a sample transfer has, in the order USGS catalogs list them.
const std::vector<CatalogEntry>& catalog_entries();

// Writes the catalog into the file path.
void catalog_module(const SampleParameters& params, const std::filesystem::path& path);

}  // namespace sample

#endif
