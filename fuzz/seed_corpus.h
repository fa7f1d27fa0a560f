// seed_corpus.h: the inputs the fuzzers start from, written into a build
// folder (never into the source tree).
#ifndef KELVADOR_FUZZ_SEED_CORPUS_H
#define KELVADOR_FUZZ_SEED_CORPUS_H

#include <filesystem>

namespace fuzz_inputs {

// ISO 8211 files for fuzz_ddf_file: every module of sample transfers of
// several kinds, and small files of shapes the tests build (binary
// addresses, repeated label groups, nested repeats, wide directory entries,
// empty values, records that reuse a leader or not). Throws when a file
// cannot be written.
void write_ddf_seeds(const std::filesystem::path& folder);

// Inputs for fuzz_conversion, each the selector byte of a module and then
// bytes that could stand in for it: the base transfer's own modules, the
// same modules of other sample transfers, and, when data_folder is not
// empty and holds them, the modules of the real transfers (all but their
// cell modules, which are too large to mutate quickly). Gives back how many
// were written.
int write_conversion_seeds(const std::filesystem::path& folder, const std::filesystem::path& data_folder);

}  // namespace fuzz_inputs

#endif
