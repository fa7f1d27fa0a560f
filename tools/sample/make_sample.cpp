// make_sample: writes a synthetic SDTS DEM transfer, for trying the converter
// and for tests and benchmarks of any size.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "base/exit_codes.h"
#include "sample/sample_arguments.h"
#include "sample/sample_transfer.h"

namespace {

// Looks at every argument, so a help request is honoured wherever it stands.
bool wants_help(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (arg == "--help" || arg == "-h") return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Leaves out argv[0], the program name.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Comes before parsing, so that "--help" works even next to arguments the parser would refuse.
  if (wants_help(args)) {
    std::fputs(sample::sample_usage, stdout);
    return kelvador::base::exit_success;
  }
  std::string error;
  auto request = sample::parse_sample_arguments(args, error);
  if (!request) {
    // The parser sets error whenever it returns nothing, so there is a reason to print above the
    // usage text.
    std::fprintf(stderr, "make_sample: %s\n%s", error.c_str(), sample::sample_usage);
    return kelvador::base::exit_usage;
  }
  const sample::SampleParameters& params = request->params;
  // The writers report failure by exception, for example when the folder cannot be created; here
  // that becomes a message and an exit code.
  try {
    sample::write_sample(params, request->folder);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_sample: %s\n", failure.what());
    return kelvador::base::exit_failure;
  }
  std::printf("%d rows x %d columns, seed %llu: %s/%sCATD.DDF (cell identifier %s)\n", params.rows, params.columns,
              static_cast<unsigned long long>(params.seed), request->folder.c_str(), params.base.c_str(),
              sample::cell_id);
  return kelvador::base::exit_success;
}
