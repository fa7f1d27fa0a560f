// description_modules.h: the modules that say what a sample transfer is and
// what its cells mean (IDEN, DDOM, DDSH).
#ifndef KELVADOR_TOOLS_SAMPLE_DESCRIPTION_MODULES_H
#define KELVADOR_TOOLS_SAMPLE_DESCRIPTION_MODULES_H

#include <filesystem>
#include <string>

#include "sample_parameters.h"
#include "terrain.h"

namespace sample {

// Title and data identifier of the identification module.
std::string sample_title(const SampleParameters& params);
std::string sample_data_id(const SampleParameters& params);

// Each writes its module into the file path.
void identification_module(const SampleParameters& params, const std::filesystem::path& path);
// Records 1 to 4: the void code, the fill code, the lowest and the highest
// elevation, as integers or, for real cells, as reals.
void domain_module(const SampleParameters& params, const Terrain& terrain, const std::filesystem::path& path);
// Declares the cells 16-bit integers (or 32-bit reals) in metres.
void schema_module(const SampleParameters& params, const std::filesystem::path& path);

}  // namespace sample

#endif
