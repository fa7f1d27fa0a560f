#include "sample_transfer.h"

#include <fstream>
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

struct Transfer {
  const SampleParameters& params;
  Terrain terrain;
  GridGeometry geometry;
};

void write_module(const Transfer& transfer, const std::string& code, std::ostream& out) {
  const SampleParameters& params = transfer.params;
  if (code == cell_module_code) write_cell_module(params, transfer.terrain, out);
  else if (code == "IDEN") out << identification_module(params);
  else if (code == "DDOM") out << domain_module(params, transfer.terrain);
  else if (code == "DDSH") out << schema_module(params);
  else if (code == "IREF") out << internal_reference_module(params, transfer.geometry);
  else if (code == "XREF") out << external_reference_module(params, transfer.geometry);
  else if (code == "SPDM") out << spatial_domain_module(params, domain_ring(transfer.terrain, transfer.geometry));
  else if (code == "RSDF") out << raster_definition_module(params, transfer.geometry);
  else if (code == "LDEF") out << layer_definition_module(params);
  else if (code == "CATD") out << catalog_module(params);
  else throw std::logic_error("no writer for module " + code);
}

}  // namespace

std::vector<std::string> write_sample(const SampleParameters& params, const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot create folder " + folder.string() + ": " + error.message());
  Transfer transfer{params, Terrain(params), GridGeometry{}};
  std::vector<std::string> names;
  for (const CatalogEntry& entry : catalog_entries()) {
    std::string name = module_file_name(params.base, entry.code);
    std::filesystem::path path = folder / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) write_module(transfer, entry.code, out);
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
    names.push_back(name);
  }
  return names;
}

}  // namespace sample
