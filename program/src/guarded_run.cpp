/*
 * Runs the sequence and turns an exception that leaves it into one line on errors and the failure
 * exit code.
 */
#include "program/guarded_run.h"

#include <exception>
#include <new>

#include "base/exit_codes.h"
#include "one_line_text.h"
#include "run_sequence.h"

namespace kelvador::program {

namespace {

void tell(std::FILE* errors, const ErrorLineStart& error_line_start, const char* reason) {
  if (error_line_start) error_line_start();
  std::fprintf(errors, "kelvador: %s\n", reason);
}

}  // namespace

int guarded_run(const std::vector<std::string>& arguments, std::FILE* input, std::FILE* console,
                std::FILE* errors, const ErrorLineStart& error_line_start, const CellIdChoice& cell_id_choice) {
  try {
    return run_sequence(arguments, RunStreams{input, console, errors, error_line_start, cell_id_choice});
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler stands first; its fixed text needs no
    // string built while memory is short.
    tell(errors, error_line_start, "out of memory");
  } catch (const std::exception& failure) {
    // The message may quote a name with line ends in it; escaped, it stays one line.
    tell(errors, error_line_start, escaped_controls(failure.what()).c_str());
  } catch (...) {
    tell(errors, error_line_start, "the run failed for an unknown reason");
  }
  return base::exit_failure;
}

}  // namespace kelvador::program
