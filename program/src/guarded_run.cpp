#include "program/guarded_run.h"

#include <exception>
#include <new>

#include "base/exit_codes.h"
#include "one_line_text.h"
#include "run_sequence.h"

namespace kelvador::program {

int guarded_run(const std::vector<std::string>& arguments, std::FILE* input, std::FILE* console,
                std::FILE* errors) {
  try {
    return run_sequence(arguments, input, console, errors);
  } catch (const std::bad_alloc&) {
    std::fputs("kelvador: out of memory\n", errors);
  } catch (const std::exception& failure) {
    std::fprintf(errors, "kelvador: %s\n", escaped_controls(failure.what()).c_str());
  } catch (...) {
    std::fputs("kelvador: the run failed for an unknown reason\n", errors);
  }
  return base::exit_failure;
}

}  // namespace kelvador::program
