// fuzz_seeds: writes the seed inputs of both fuzzers into a folder:
// FOLDER/ddf_file for fuzz_ddf_file and FOLDER/conversion for
// fuzz_conversion. With DATA_FOLDER (the shared data), the conversion seeds
// include the real transfers' modules; fuzz_ddf_file reads the real files
// where they lie, so they are not copied.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "base/exit_codes.h"
#include "fuzz/seed_corpus.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: fuzz_seeds FOLDER [DATA_FOLDER]\n", stderr);
    return kelvador::base::exit_usage;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::path data = argc == 3 ? argv[2] : "";
  if (!data.empty() && !std::filesystem::is_directory(data)) {
    std::fprintf(stderr, "fuzz_seeds: no data folder %s; the real transfers are left out\n", data.c_str());
    data.clear();
  }
  try {
    // Seeds of an earlier build go; new ones come from this build's code.
    std::filesystem::remove_all(folder / "ddf_file");
    std::filesystem::remove_all(folder / "conversion");
    fuzz_inputs::write_ddf_seeds(folder / "ddf_file");
    const int conversion = fuzz_inputs::write_conversion_seeds(folder / "conversion", data);
    std::printf("fuzz_seeds: seeds in %s/ddf_file and %d in %s/conversion\n", folder.c_str(), conversion,
                folder.c_str());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", failure.what());
    return kelvador::base::exit_failure;
  }
  return kelvador::base::exit_success;
}
