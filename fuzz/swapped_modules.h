// swapped_modules.h: the small valid transfer the conversion fuzzer starts
// from, and the eight modules an input can stand in for.
#ifndef KELVADOR_FUZZ_SWAPPED_MODULES_H
#define KELVADOR_FUZZ_SWAPPED_MODULES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sample/sample_parameters.h"

namespace fuzz_inputs {

// The modules in the order the first byte of an input picks them: the
// converter reads these eight (the cell module is CEL0).
inline constexpr std::array<const char*, 8> swapped_module_codes = {"IDEN", "DDOM", "IREF", "XREF",
                                                                    "RSDF", "SPDM", "LDEF", "CEL0"};

// Which module an input's first byte replaces.
inline std::size_t swapped_module(std::uint8_t selector) { return selector % swapped_module_codes.size(); }

// The transfer every conversion input changes one module of: small, so
// that a run costs little, and at least 10 x 10 cells, so that it has the
// void column and hole of the sample generator.
sample::SampleParameters base_transfer();

// The output name every conversion is given: it writes out.dem.
inline constexpr const char* dem_name = "out";

// The index of a module in swapped_module_codes; the count of codes when it
// is none of them.
std::size_t swapped_module_index(std::string_view code);

}  // namespace fuzz_inputs

#endif
