// sample_transfer.h: writes a whole synthetic SDTS DEM transfer.
#ifndef KELVADOR_TOOLS_SAMPLE_SAMPLE_TRANSFER_H
#define KELVADOR_TOOLS_SAMPLE_SAMPLE_TRANSFER_H

#include <filesystem>
#include <string>
#include <vector>

#include "sample_parameters.h"

namespace sample {

// Writes every module of the catalog into folder (made when missing) and
// gives back the file names, in catalog order. Throws std::runtime_error
// when a file cannot be written.
std::vector<std::string> write_sample(const SampleParameters& params, const std::filesystem::path& folder);

}  // namespace sample

#endif
