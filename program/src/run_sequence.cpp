#include "run_sequence.h"

#include <optional>
#include <string>
#include <vector>

#include "base/exit_codes.h"
#include "command_line.h"
#include "conversion.h"
#include "one_line_text.h"
#include "option_words.h"
#include "platform/store_file.h"
#include "program_identity.h"
#include "run_inputs.h"
#include "run_reading.h"
#include "run_writing.h"

namespace kelvador::program {

namespace {

// At the end of a failed run: "kelvador: " and the reason on run.errors,
// on one line (control characters escaped).
void tell_failure(const Conversion& run) {
  if (run.errors == nullptr) return;
  start_error_line(run);
  const std::string& reason = run.failures.reason();
  std::fprintf(run.errors, "kelvador: %s\n", escaped_controls(reason.empty() ? "the conversion failed" : reason).c_str());
}

// The stages in their order; each notes why it fails, and a stage that
// fails ends the run. store holds the cell store's lock to the run's end.
void run_stages(Conversion& run, platform::StoreFile& store, const std::vector<std::string>& arguments,
                std::FILE* input) {
  const bool through = take_inputs(run, arguments, input) && read_transfer(run) && build_cell_store(run, store) &&
                       write_dem(run);
  // Every stage that fails says why; a failure without a reason is still one.
  if (!through && run.failures.complete()) run.failures.note(sdts::FailureKind::transfer, "the conversion failed");
  end_run(run);
}

}  // namespace

int run_sequence(const std::vector<std::string>& arguments, const RunStreams& streams) {
  CommandLine line;
  std::string wrong_option;
  if (!parse_command_line(arguments, line, wrong_option)) {
    if (streams.errors != nullptr) std::fprintf(streams.errors, "kelvador: %s\n", wrong_option.c_str());
    return base::exit_failure;
  }
  if (const std::optional<int> answered = answer_option_word(line.positional, streams.console, streams.errors))
    return *answered;
  Conversion run;
  run.console = streams.console;
  run.errors = streams.errors;
  run.error_line_start = streams.error_line_start;
  run.cell_id_choice = streams.cell_id_choice;
  run.record_end = line.record_end;
  print(run, banner());
  platform::StoreFile store;
  run_stages(run, store, line.positional, streams.input);
  if (!run.failures.complete()) tell_failure(run);
  return run.failures.exit_code();
}

}  // namespace kelvador::program
