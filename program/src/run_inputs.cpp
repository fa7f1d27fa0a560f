#include "run_inputs.h"

#include <string_view>
#include <utility>

#include "cell_id_advice.h"
#include "console_input.h"
#include "fixed_texts.h"
#include "platform/byte_order.h"
#include "platform/transfer_location.h"
#include "sdts/module_readers.h"

namespace kelvador::program {

namespace {

using sdts::FailureKind;

// One of the three inputs: its prompt, what its answer is, and whether a
// run without it says which cell ids the transfer has.
struct Question {
  std::string_view prompt;
  std::string_view answer_name;
  bool tells_cell_ids = false;
};

constexpr Question base_name_question{texts::base_name_prompt, "the base input name (the first prompt)"};
constexpr Question output_name_question{texts::output_name_prompt, "the base output file name (the second prompt)"};
constexpr Question cell_id_question{texts::cell_id_prompt, "the cell id (the third prompt)", true};

// Argument number index (from 0) if given, else the answer to the prompt.
// False when the input ends before an answer, or when the answer is longer
// than any answer can be.
bool argument_or_prompt(const std::vector<std::string>& arguments, std::size_t index, Conversion& run,
                        std::FILE* input, const Question& question, std::string& answer) {
  if (arguments.size() > index) {
    answer = arguments[index];
    return true;
  }
  print(run, question.prompt);
  std::fflush(run.console);
  switch (read_word(input, answer)) {
    case WordRead::answered:
      return true;
    case WordRead::input_ended:
      run.failures.note(FailureKind::transfer,
                        "standard input ended with no answer for " + std::string(question.answer_name) +
                            (question.tells_cell_ids ? "; " + cell_id_advice(run.location) : std::string()));
      return false;
    case WordRead::too_long:
      break;
  }
  run.failures.note(FailureKind::transfer,
                    "the answer to a prompt is longer than " + std::to_string(longest_answer) + " bytes");
  return false;
}

// Tries the identification module before anything else is asked or made:
// first under the name built from the base name, then wherever the base
// name leads (lower-case names, a catalog, a folder, an archive).
bool identification_module_opens(Conversion& run) {
  const std::string name = run.base_name + "IDEN.DDF";
  std::string reason;
  if (sdts::module_opens(name, reason)) {
    run.location.prefix = run.base_name;
    return true;
  }
  if (!platform::name_exists(name)) {
    platform::LocateOutcome found = platform::locate_transfer(run.base_name, platform::ArchiveLimits{});
    reason = found.reason;
    if (found.found && sdts::module_opens(platform::found_module_name(found.location.prefix, "IDEN.DDF"), reason)) {
      run.location = std::move(found.location);
      return true;
    }
  }
  std::fprintf(run.console, texts::iden_open_failure, name.c_str());
  run.failures.note(FailureKind::transfer, reason);
  return false;
}

// The cell identifier: chosen for the transfer found, when the run has a
// choice, else the third argument or the answer to its prompt.
bool take_cell_id(Conversion& run, const std::vector<std::string>& arguments, std::FILE* input) {
  if (!run.cell_id_choice) return argument_or_prompt(arguments, 2, run, input, cell_id_question, run.cell_id);
  std::string reason;
  if (run.cell_id_choice(run.location.prefix, run.cell_id, reason)) return true;
  run.failures.note(FailureKind::transfer, reason);
  return false;
}

bool create_dem_file(Conversion& run) {
  std::string why;
  if (run.dem_output.create(run.output_name, run.dem_stream, why)) return true;
  run.failures.note(FailureKind::transfer, "cannot create " + run.output_name + ": " + why);
  std::fprintf(run.console, texts::dem_open_failure, run.output_name.c_str());
  return false;
}

}  // namespace

bool take_inputs(Conversion& run, const std::vector<std::string>& arguments, std::FILE* input) {
  if (arguments.size() < 3 && !run.cell_id_choice) print(run, texts::usage);
  if (!argument_or_prompt(arguments, 0, run, input, base_name_question, run.base_name)) return false;
  run.host_byte_order = platform::probe_byte_order();
  if (!identification_module_opens(run)) return false;
  if (!argument_or_prompt(arguments, 1, run, input, output_name_question, run.output_name)) return false;
  run.output_name += ".dem";
  if (!take_cell_id(run, arguments, input)) return false;
  return create_dem_file(run);
}

}  // namespace kelvador::program
