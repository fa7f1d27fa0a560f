// sample_arguments.h: the command line of make_sample.
#ifndef KELVADOR_TOOLS_SAMPLE_SAMPLE_ARGUMENTS_H
#define KELVADOR_TOOLS_SAMPLE_SAMPLE_ARGUMENTS_H

#include <optional>
#include <string>
#include <vector>

#include "sample_parameters.h"

namespace sample {

struct SampleRequest {
  SampleParameters params;
  std::string folder = "sample";
};

inline constexpr const char* sample_usage =
    "usage: make_sample [--fill] [--float] [ROWS [COLUMNS [SEED [FOLDER [BASE]]]]]\n"
    "  defaults: 300 rows, 250 columns, seed 1, folder sample, base name SMPL\n"
    "  --fill: cells cut off at the column ends hold the fill code -32766, not the void code -32767\n"
    "  --float: cells are 32-bit reals in quarter metres (BFP32), not 16-bit integers\n";

// The request, or nothing with the reason in error.
std::optional<SampleRequest> parse_sample_arguments(const std::vector<std::string>& args, std::string& error);

}  // namespace sample

#endif
