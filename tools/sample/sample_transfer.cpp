/*
 * Makes a whole sample transfer by going through the catalog's entries and sending each code to
 * the function that writes that module. Terrain and geometry are built once and shared, so the
 * cells, the elevation range and the domain ring all describe the same grid.
 */
#include "sample_transfer.h"

#include <stdexcept>

#include "catalog_module.h"
#include "description_modules.h"
#include "grid_geometry.h"
#include "raster_modules.h"
#include "reference_modules.h"
#include "sdts_module.h"
#include "terrain.h"

namespace sample {
namespace {

// Holds params by reference, so it must not outlive the caller's parameters.
struct Transfer {
  const SampleParameters& params;
  Terrain terrain;
  GridGeometry geometry;
};

// Every code in catalog_entries needs a branch here; one without a branch ends in the logic_error.
void write_module(const Transfer& transfer, const std::string& code, const std::filesystem::path& path) {
  const SampleParameters& params = transfer.params;
  if (code == cell_module_code) cell_module(params, transfer.terrain, path);
  else if (code == "IDEN") identification_module(params, path);
  else if (code == "DDOM") domain_module(params, transfer.terrain, path);
  else if (code == "DDSH") schema_module(params, path);
  else if (code == "IREF") internal_reference_module(params, transfer.geometry, path);
  else if (code == "XREF") external_reference_module(params, transfer.geometry, path);
  else if (code == "SPDM") spatial_domain_module(params, domain_ring(transfer.terrain, transfer.geometry), path);
  else if (code == "RSDF") raster_definition_module(params, transfer.geometry, path);
  else if (code == "LDEF") layer_definition_module(params, path);
  else if (code == "CATD") catalog_module(params, path);
  else throw std::logic_error("no writer for module " + code);
}

}  // namespace

std::vector<std::string> write_sample(const SampleParameters& params, const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that already exists is no error.
  if (error) throw std::runtime_error("cannot create folder " + folder.string() + ": " + error.message());
  Transfer transfer{params, Terrain(params), GridGeometry{}};
  std::vector<std::string> names;
  for (const CatalogEntry& entry : catalog_entries()) {
    std::string name = sample_module_name(params.base, entry.code);
    // If a writer throws, the loop ends and the files finished before it stay in the folder.
    write_module(transfer, entry.code, folder / name);
    names.push_back(name);
  }
  return names;
}

}  // namespace sample
